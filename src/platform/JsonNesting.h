#pragma once
// How deeply arrays and objects nest in JSON text (outside strings), counted in one pass
// without recursion. The JSON library copies and merges values recursively, so a file read
// into it (settings, a save record given to savetool) is refused above a small depth before it
// is parsed: a deeply nested file would otherwise overflow the stack.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace ml {

inline std::size_t JsonNestingDepth(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace ml
