#include "platform/data/JsonReader.h"

#include <algorithm>
#include <iterator>

namespace fs {

namespace {

using json = nlohmann::ordered_json;

// The parser only reads forward through its input; this iterator remembers how far it got, so that
// problems found between tokens (depth, duplicate keys) still get a line.
struct TrackedChar {
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  const char* at = nullptr;
  const char** furthest = nullptr;

  reference operator*() const { return *at; }
  TrackedChar& operator++() {
    ++at;
    *furthest = std::max(*furthest, at);
    return *this;
  }
  TrackedChar operator++(int) {
    TrackedChar before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedChar& other) const { return at == other.at; }
};

std::string Shorten(std::string s, size_t limit) { return s.size() > limit ? s.substr(0, limit - 3) + "..." : s; }

// Builds the document like nlohmann's own DOM parser, with the checks on top.
class BoundedBuilder {
 public:
  BoundedBuilder(std::string_view text, const char** furthest, DuplicateKeys duplicates, json& root)
      : _text(text), _furthest(furthest), _duplicates(duplicates), _root(root) {}

  std::vector<JsonProblem> problems;

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(json::number_integer_t v) { return Value(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Value(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Value(v); }
  bool string(json::string_t& v) { return Value(std::move(v)); }
  bool binary(json::binary_t& v) { return Value(json::binary(std::move(v))); }

  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }

  bool key(json::string_t& k) {
    auto [at, added] = _open.back()->emplace(k, nullptr);
    // a repeated key's value replaces the first one's, as in the parser's own documents
    if (!added && _duplicates == DuplicateKeys::Refuse) Report(k, "this key appears twice in one JSON object");
    _key = k;
    _slot = &at.value();
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
    std::string what = e.what();
    std::string message;
    if (e.id == 406) {  // a number beyond a double
      message = "the number " + Shorten(token, 40) + " is beyond the range of a double";
    } else {
      // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." keeps
      // only its reason; the place is ours.
      size_t reason = what.find(": ");
      message = "malformed JSON: " + Shorten(reason == std::string::npos ? what : what.substr(reason + 2), 200);
    }
    // the place of an overflowing number is its start; of anything else where reading stopped
    size_t at = std::min(position, _text.size());
    if (e.id == 406) at -= std::min(at, token.size());
    problems.push_back(At(at, "", message));
    return false;
  }

 private:
  bool Value(json v) {
    if (_open.empty()) {
      _root = std::move(v);
      return true;
    }
    json& parent = *_open.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
    } else {
      *_slot = std::move(v);
    }
    return true;
  }

  bool Open(json container) {
    if (_open.size() >= static_cast<size_t>(kMaxJsonDepth)) {
      Report(_key, "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of objects and arrays");
      return false;
    }
    json* opened = nullptr;
    if (_open.empty()) {
      _root = std::move(container);
      opened = &_root;
    } else if (json& parent = *_open.back(); parent.is_array()) {
      parent.push_back(std::move(container));
      opened = &parent.back();
    } else {
      *_slot = std::move(container);
      opened = _slot;
    }
    _open.push_back(opened);
    return true;
  }

  bool Close() {
    _open.pop_back();
    return true;
  }

  void Report(const std::string& field, std::string message) {
    // the last character read: the bracket that opened too deep, the quote that closed a key
    size_t read = static_cast<size_t>(*_furthest - _text.data());
    problems.push_back(At(read == 0 ? 0 : read - 1, field, std::move(message)));
  }

  JsonProblem At(size_t offset, const std::string& field, std::string message) const {
    JsonProblem p;
    p.line = 1 + static_cast<int>(std::count(_text.begin(), _text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    size_t lineStart = _text.rfind('\n', offset == 0 ? 0 : offset - 1);
    p.column = static_cast<int>(offset - (lineStart == std::string_view::npos || offset == 0 ? 0 : lineStart + 1)) + 1;
    p.field = field;
    p.message = std::move(message);
    return p;
  }

  std::string_view _text;
  const char** _furthest;
  DuplicateKeys _duplicates;
  json& _root;
  std::vector<json*> _open;  // the containers being filled, innermost last
  json* _slot = nullptr;     // where the value of the last key goes
  std::string _key;
};

void DescribeInto(const json& v, size_t limit, std::string& out) {
  if (out.size() > limit) return;
  if (v.is_array()) {
    out += '[';
    bool first = true;
    for (const json& e : v) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      DescribeInto(e, limit, out);
    }
    out += ']';
  } else if (v.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [k, e] : v.items()) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      out += json(k).dump(-1, ' ', false, json::error_handler_t::replace) + ':';
      DescribeInto(e, limit, out);
    }
    out += '}';
  } else {
    out += Shorten(v.dump(-1, ' ', false, json::error_handler_t::replace), limit + 4);
  }
}

}  // namespace

std::vector<JsonProblem> ReadJson(std::string_view text, json& out, DuplicateKeys duplicates) {
  std::string_view body = text;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos)
    return {{0, 0, "", "the text is empty: no JSON value"}};
  const char* furthest = text.data();
  BoundedBuilder builder(text, &furthest, duplicates, out);
  TrackedChar first{text.data(), &furthest}, last{text.data() + text.size(), &furthest};
  bool ok = json::sax_parse(first, last, &builder);
  if (!ok && builder.problems.empty()) builder.problems.push_back({0, 0, "", "malformed JSON"});
  return builder.problems;
}

std::string DescribeJson(const json& value, size_t limit) {
  std::string out;
  DescribeInto(value, limit, out);
  return Shorten(std::move(out), limit);
}

}  // namespace fs
