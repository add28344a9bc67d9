// DataManager's text forms and its line codec: ints and floats as text, and the JSON line of one
// key-value record.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "persistence/DataManager.h"
#include "persistence/JsonDepth.h"
#include "platform/core/Errors.h"

namespace fs {
namespace {

using ordered_json = nlohmann::ordered_json;
// A record is one object of two strings; members beyond those may nest, but not without end.
constexpr int kMaxNesting = 64;

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string DataManager::IntToText(int value) { return std::to_string(value); }

std::string DataManager::FloatToText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // Shortest digits that read back to the same float, laid out like the usual runtime's default
  // text: plain decimals for exponents -4...14, else d.dddE+XX.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  bool negative = sci[0] == '-';
  if (negative) sci.erase(0, 1);
  size_t e = sci.find('e');
  std::string digits = sci.substr(0, e);
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  int exp = std::stoi(sci.substr(e + 1));
  std::string out = negative ? "-" : "";
  if (exp >= 15 || exp < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char ebuf[16];
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    out += ebuf;
  } else if (exp < 0) {
    out += "0." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
  } else {
    size_t intDigits = static_cast<size_t>(exp) + 1;
    if (digits.size() <= intDigits) {
      out += digits + std::string(intDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
  }
  return out;
}

bool DataManager::TryParseInt(const std::string& text, int& out) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  if (s.empty()) return false;
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

bool DataManager::TryParseFloat(const std::string& text, float& out) {
  std::string_view s = Trim(text);
  if (s == "NaN") {
    out = std::nanf("");
    return true;
  }
  if (s == "Infinity" || s == "+Infinity" || s == "-Infinity") {
    out = s[0] == '-' ? -INFINITY : INFINITY;
    return true;
  }
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return false;
  }
  // Only the decimal forms: from_chars would also take "inf"/"nan" spellings of its own.
  if (s.empty() || s.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
  float v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || ptr != s.data() + s.size()) return false;
  out = v;
  return true;
}

std::string DataManager::EncodeLine(const std::string& key, const std::string& value) {
  ordered_json j;
  j["key"] = key;
  j["value"] = value;
  try {
    return j.dump();
  } catch (const nlohmann::json::type_error&) {
    throw ArgumentException("DataManager: key and value must be valid UTF-8 text (key '" + key + "')");
  }
}

namespace {

// The texts of a line in exactly the form EncodeLine writes when neither text needs escaping nor
// holds non-ASCII bytes; anything else takes the full JSON parser.
bool DecodePlainLine(std::string_view line, DataManager::KeyValue& out) {
  constexpr std::string_view head = R"({"key":")", middle = R"(","value":")", tail = R"("})";
  auto plainUntilQuote = [](std::string_view s, size_t from) {
    for (size_t i = from; i < s.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '"') return i;
      if (c == '\\' || c < 0x20 || c >= 0x80) break;
    }
    return std::string_view::npos;
  };
  if (line.substr(0, head.size()) != head) return false;
  size_t keyEnd = plainUntilQuote(line, head.size());
  if (keyEnd == std::string_view::npos || line.substr(keyEnd, middle.size()) != middle) return false;
  size_t valueStart = keyEnd + middle.size();
  size_t valueEnd = plainUntilQuote(line, valueStart);
  if (valueEnd == std::string_view::npos || line.substr(valueEnd) != tail) return false;
  out.key.assign(line.substr(head.size(), keyEnd - head.size()));
  out.value.assign(line.substr(valueStart, valueEnd - valueStart));
  return true;
}

}  // namespace

bool DataManager::DecodeLine(const std::string& line, KeyValue& out) {
  if (DecodePlainLine(line, out)) return true;
  return DecodeLineWithParser(line, out);
}

bool DataManager::DecodeLineWithParser(const std::string& line, KeyValue& out) {
  // A byte-order mark, as an editor may put before the first line, is skipped by the parser.
  std::string_view body = line;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  if (body.empty() || body.front() != '{' || !JsonNestingWithin(body, kMaxNesting)) return false;
  ordered_json j = ordered_json::parse(line, nullptr, false);
  if (!j.is_object()) return false;
  auto k = j.find("key");
  auto v = j.find("value");
  if (k == j.end() || v == j.end() || !k->is_string() || !v->is_string()) return false;
  out.key = k->get<std::string>();
  out.value = v->get<std::string>();
  return true;
}

}  // namespace fs
