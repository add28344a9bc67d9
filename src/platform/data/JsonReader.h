// Reads JSON text from outside (files a modder edits, stored strings) into a document without ever
// throwing: malformed text, a number beyond the range of a double, nesting deeper than
// kMaxJsonDepth and (when asked) a key given twice in one object come back as problems with the
// line where the reader met them. A UTF-8 byte-order mark at the start is skipped.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace fs {

// Levels of objects and arrays one document may nest. Parsing itself does not recurse, but every
// reader of a document walks it recursively; hand-written data stays far below this.
inline constexpr int kMaxJsonDepth = 512;

struct JsonProblem {
  int line = 0, column = 0;  // 1-based; 0 when unknown
  std::string field;  // the key being read, when the problem lies in an object's value
  std::string message;
};

enum class DuplicateKeys { Refuse, KeepLast };

// Fills `out` and returns no problems, or returns them (then `out` is unspecified). A syntax
// error, an overflowing number or too deep a nesting ends the read; duplicate keys are collected.
std::vector<JsonProblem> ReadJson(std::string_view text, nlohmann::ordered_json& out,
                                  DuplicateKeys duplicates = DuplicateKeys::Refuse);

// A value for a message, cut to `limit` characters; never walks more of a deep value than it shows.
std::string DescribeJson(const nlohmann::ordered_json& value, size_t limit = 40);

}  // namespace fs
