// Reading a scenario script: lines, words and the values inside them. Whatever the file holds, the
// reader answers with words or a ScriptError naming the fault; it never throws anything else.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Time.h"

namespace fs::scenario {

// A mistake in the script itself (exit 2), as opposed to a failed expectation (exit 1).
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
struct ExpectationFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Longest line read, and deepest JSON value taken; longer or deeper is a script error.
inline constexpr size_t kMaxLineLength = 64 * 1024;
inline constexpr int kMaxJsonDepth = 64;

// Reads the next line (without its end) into `text`; false at the end of the script. Strips a
// byte-order mark before the first line. A line longer than kMaxLineLength is skipped to its end
// and reported through `tooLong`.
bool ReadScriptLine(std::istream& in, std::string& text, bool first, bool& tooLong);

// Words split at blanks; "double quotes" keep blanks inside one word.
class ScriptLine {
 public:
  explicit ScriptLine(std::string text);  // ScriptError on an unclosed quote

  const std::string& text() const { return _text; }
  size_t size() const { return _words.size(); }
  bool empty() const { return _words.empty(); }
  const std::string& operator[](size_t i) const { return _words.at(i); }
  // The raw text after word i, without its outer blanks ("" past the end).
  std::string Rest(size_t i) const;

 private:
  std::string _text;
  std::vector<std::string> _words;
  std::vector<size_t> _restAt;  // where the text after each word starts
};

// A finite number in [min, max]; `what` names it in the error ("a frame count must be ...").
double Number(const std::string& text, const char* what, double min = -1e9, double max = 1e9);
// A whole number in [min, max].
int64_t WholeNumber(const std::string& text, const char* what, int64_t min, int64_t max);
// JSON no deeper than kMaxJsonDepth.
nlohmann::ordered_json ParseJson(const std::string& text, const char* what);
// Text of a JSON value, with any invalid UTF-8 replaced, so that output never fails.
std::string Dump(const nlohmann::ordered_json& value);

// "YYYY-MM-DD" and an optional "HH:MM[:SS]"; nullopt when either is not a real date or time.
std::optional<DateTime> ParseDate(const std::string& date, const std::string& time);
// "YYYY-MM-DDTHH:MM:SS".
std::string FormatDate(DateTime d);

}  // namespace fs::scenario
