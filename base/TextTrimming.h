#pragma once

#include <string>
#include <string_view>

namespace orv {

// Trimming of UTF-8 text by the platform's white-space-and-newline set: the space separators,
// U+0009-U+000D, U+0085 (next line), U+2028 and U+2029. Ill-formed sequences are not trimmed.
class TextTrimming {
public:
  static std::string trimmed(std::string_view text);
  static bool isBlank(std::string_view text) { return trimmed(text).empty(); }
};

} // namespace orv
