/*
 * Turns script text into words, numbers, JSON values and dates, and writes JSON and dates back as
 * text. ReadScriptLine hands out one raw line, ScriptLine cuts it into words, and the value
 * readers each take a word or the raw rest of a line. Number, WholeNumber and ParseJson throw
 * ScriptError on bad input, while ParseDate answers nullopt and leaves the wording to its caller.
 * Nothing is shared between calls except the position of the input stream.
 */
#include "app/scenario/ScenarioScript.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>

namespace fs::scenario {

using json = nlohmann::ordered_json;

namespace {

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// A whole number of exactly the text's digits (no sign, no blanks) within [min, max].
std::optional<int> Digits(std::string_view text, int min, int max) {
  int v = 0;
  // Nine digits at most reach 999999999, which fits an int, so the conversion cannot overflow.
  if (text.empty() || text.size() > 9) return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
  return v;
}

// Fields of "A<sep>B<sep>C".
std::vector<std::string_view> Fields(std::string_view text, char sep) {
  // Empty fields are kept: "2024--05" gives "2024", "" and "05", and Digits then refuses the empty
  // one. The views point into `text`, which must outlive them.
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    size_t at = text.find(sep, start);
    out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

// `month` indexes the table and must already be 1 to 12. 1900 gives 28 days for February, 2000
// gives 29.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool ReadScriptLine(std::istream& in, std::string& text, bool first, bool& tooLong) {
  text.clear();
  tooLong = false;
  std::streambuf* buf = in.rdbuf();
  if (!buf || !in.good()) return false;
  bool any = false;
  for (int c = buf->sbumpc(); c != std::char_traits<char>::eof(); c = buf->sbumpc()) {
    any = true;
    if (c == '\n') break;
    // Surplus characters are dropped but still consumed, so the next call starts at the next line
    // and not in the middle of this one.
    if (text.size() < kMaxLineLength)
      text.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
  // Reading from the buffer directly leaves the stream's state alone, so the end is marked here.
  // An empty line has consumed its '\n' and still counts as a line, as does a last line without
  // one.
  if (!any) {
    in.setstate(std::ios::eofbit);
    return false;
  }
  if (first && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return true;
}

ScriptLine::ScriptLine(std::string text) : _text(std::move(text)) {
  const std::string& t = _text;
  size_t i = 0, n = t.size();
  while (true) {
    while (i < n && Blank(t[i])) ++i;
    if (i >= n) break;
    std::string w;
    // A quote opens a quoted word only at the word's start: a"b c" splits into a"b and c". There
    // is no escape for a quote inside quotes.
    if (t[i] == '"') {
      size_t end = t.find('"', i + 1);
      if (end == std::string::npos) throw ScriptError("unclosed quote");
      w = t.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      size_t start = i;
      while (i < n && !Blank(t[i])) ++i;
      w = t.substr(start, i - start);
    }
    _words.push_back(std::move(w));
    // Pushed together with the word, so both vectors keep the same length and Rest can index by
    // word.
    _restAt.push_back(i);
  }
}

// Quotes survive here, unlike in the words: for `set "a b" {"x": 1}`, Rest(1) is `{"x": 1}`.
std::string ScriptLine::Rest(size_t i) const {
  if (i >= _restAt.size()) return {};
  size_t from = _restAt[i], to = _text.size();
  while (from < to && Blank(_text[from])) ++from;
  while (to > from && Blank(_text[to - 1])) --to;
  return _text.substr(from, to - from);
}

double Number(const std::string& text, const char* what, double min, double max) {
  double v = 0;
  // from_chars takes no leading '+', so one is stepped over; a lone "+" is left in place and
  // fails.
  const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  auto res = std::from_chars(begin, end, v);
  // from_chars also reads "inf" and "nan". NaN would slip through the range test below, since both
  // comparisons are false for it.
  bool ok = begin != end && res.ec == std::errc{} && res.ptr == end && std::isfinite(v);
  if (!ok) throw ScriptError(std::string(what) + " must be a number, not '" + text + "'");
  if (v < min || v > max) {
    char range[96];
    std::snprintf(range, sizeof range, " must be from %g to %g", min, max);
    throw ScriptError(std::string(what) + range + ", not " + text);
  }
  return v;
}

int64_t WholeNumber(const std::string& text, const char* what, int64_t min, int64_t max) {
  // The widest range is passed so that a value out of bounds gets the whole-number message below.
  // "1e3" and "2.0" pass as whole, "2.5" does not.
  double v = Number(text, what, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
  if (v != std::floor(v) || v < static_cast<double>(min) || v > static_cast<double>(max))
    throw ScriptError(std::string(what) + " is a whole number from " + std::to_string(min) + " to " +
                      std::to_string(max) + ", not " + text);
  return static_cast<int64_t>(v);
}

json ParseJson(const std::string& text, const char* what) {
  // Refused while parsing, before a deep value is ever built: comparing or printing one recurses.
  auto depthLimit = [](int depth, json::parse_event_t, json&) {
    // ScriptError is no json::exception, so it passes the catch below with its own message.
    if (depth > kMaxJsonDepth) throw ScriptError("JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return true;
  };
  try {
    return json::parse(text, depthLimit);
  } catch (const json::exception&) {
    throw ScriptError(std::string(what) + " must be JSON, not '" + text + "'");
  }
}

std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::optional<DateTime> ParseDate(const std::string& date, const std::string& time) {
  auto d = Fields(date, '-');
  if (d.size() != 3) return std::nullopt;
  auto y = Digits(d[0], 1, 9999), mo = Digits(d[1], 1, 12), day = Digits(d[2], 1, 31);
  // The month is known to be valid before DaysInMonth sees it. "2023-02-29" passes the 1 to 31
  // check and fails here, as 29 > 28.
  if (!y || !mo || !day || *day > DaysInMonth(*y, *mo)) return std::nullopt;
  int h = 0, mi = 0, s = 0;
  if (!time.empty()) {
    auto t = Fields(time, ':');
    if (t.size() < 2 || t.size() > 3) return std::nullopt;
    auto hh = Digits(t[0], 0, 23), mm = Digits(t[1], 0, 59);
    auto ss = t.size() == 3 ? Digits(t[2], 0, 59) : std::optional<int>(0);
    if (!hh || !mm || !ss) return std::nullopt;
    h = *hh, mi = *mm, s = *ss;
  }
  return DateTime::FromCivil(*y, *mo, *day, h, mi, s);
}

// Days since 0001-01-01 back to a civil date.
std::string FormatDate(DateTime d) {
  // Fractions of a second are dropped.
  int64_t secs = d.ticks / DateTime::TicksPerSecond;
  int64_t days = secs / 86400, rem = secs % 86400;
  // civil from days, counted from 0000-03-01 (0001-01-01 is day 306)
  int64_t z = days + 306;
  // An era is 400 years, or 146097 days, after which the calendar repeats.
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  // Years start in March here, so the leap day falls at the end, and `mp` counts months from March
  // = 0. Day 0 gives z = 306, yoe = 0, doy = 306, mp = 10, hence day 1 of month 1.
  int64_t y = yoe + era * 400, doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
  int64_t day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year that began before them; in the example
  // year 0 becomes 1.
  if (month <= 2) ++y;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld", static_cast<long long>(y),
                static_cast<long long>(month), static_cast<long long>(day), static_cast<long long>(rem / 3600),
                static_cast<long long>(rem / 60 % 60), static_cast<long long>(rem % 60));
  return buf;
}

}  // namespace fs::scenario
