#pragma once

#include <string>
#include <string_view>

namespace orv {

// Case mapping and folding of UTF-8 text on ICU (root locale, full mappings: "ß" upper-cases to
// "SS"). Ill-formed UTF-8 comes out with U+FFFD in place of the bad bytes.
class TextFolding {
public:
  enum Options : unsigned { caseInsensitive = 1u << 0, diacriticInsensitive = 1u << 1 };

  static std::string lowercased(std::string_view text);
  static std::string uppercased(std::string_view text);
  // The form two texts are compared in when case and/or diacritics must not matter.
  static std::string folded(std::string_view text, unsigned options);
  // The text with its first user-perceived character upper-cased.
  static std::string capitalisedFirst(std::string_view text);
};

} // namespace orv
