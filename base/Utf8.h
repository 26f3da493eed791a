#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// Small UTF-8 helpers working on code points. Grapheme-aware text work belongs to the ICU layer.
class Utf8 {
public:
  // Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
  static bool isValid(std::string_view text);

  // Decodes the code point starting at `offset` and moves `offset` past it. Nothing (and
  // `offset` unchanged) at the end of the text or on a malformed sequence.
  static std::optional<char32_t> next(std::string_view text, size_t& offset);

  // Calls `visit(codePoint)` for each code point; malformed bytes are visited as U+FFFD, one
  // per maximal ill-formed subpart (the Unicode recommended practice).
  template <class Visitor> static void forEach(std::string_view text, Visitor&& visit) {
    size_t offset = 0;
    while (offset < text.size())
      visit(nextOrReplacement(text, offset));
  }

  static size_t codePointCount(std::string_view text);
  static void append(std::string& out, char32_t codePoint); // invalid code points as U+FFFD
  // The text with every malformed sequence replaced by U+FFFD.
  static std::string sanitized(std::string_view text);

  // The longest prefix of at most `maxBytes` bytes that does not cut a code point in two.
  static std::string_view truncatedToBytes(std::string_view text, size_t maxBytes);
  // The first `maxCodePoints` code points (the whole text when it is shorter).
  static std::string_view truncatedToCodePoints(std::string_view text, size_t maxCodePoints);

  static constexpr char32_t replacement = 0xFFFD;

private:
  static char32_t nextOrReplacement(std::string_view text, size_t& offset);
};

} // namespace orv
