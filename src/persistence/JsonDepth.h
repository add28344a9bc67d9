// How deep a JSON text nests, found without parsing it. The JSON parser builds deep values fine,
// but copying one recurses per level and overflows the stack some ten thousand levels down, so a
// stored text nested deeper than a record can be is refused before it is parsed.
#pragma once

#include <string_view>

namespace fs {

// True when no array or object in `text` lies more than `maxDepth` levels deep (strings skipped).
inline bool JsonNestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace fs
