#pragma once

#include <string>
#include <string_view>

namespace orv {

// UTF-8 text operations with Unicode rules (ICU underneath). Invalid UTF-8 sequences are kept
// as they are by trimming and replaced by U+FFFD by the case mappings.
class UnicodeText {
public:
  // Removes white space and line breaks from both ends: the space separators, U+0009-U+000D,
  // U+0085 (next line), U+2028 and U+2029.
  static std::string trimmed(std::string_view text);
  static bool isBlank(std::string_view text) { return trimmed(text).empty(); }
  // Full Unicode case mappings in the root locale ("ß" upper-cases to "SS").
  static std::string lowercased(std::string_view text);
  static std::string uppercased(std::string_view text);
  // The first user-perceived character (grapheme cluster); empty for empty text.
  static std::string firstCharacter(std::string_view text);
};

} // namespace orv
