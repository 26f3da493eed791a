/*
 * Checks decoding, encoding and cutting of UTF-8 text. Malformed input is either reported as
 * invalid or turned into U+FFFD, and neither appending nor truncating leaves a broken sequence
 * behind.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orv;

TEST(Utf8, ValidityFollowsTheStandard) {
  struct Row {
    // A std::string carries its own length, which lets the last row hold a NUL in the middle.
    std::string text;
    bool valid;
  };
  const Row rows[] = {
      {"", true},
      {"plain ascii", true},
      {"zürich – 日本 🙂", true},
      {"\xC3", false},             // cut two-byte sequence
      {"\xC0\xAF", false},         // overlong '/'
      {"\xE0\x80\xAF", false},     // overlong three-byte
      {"\xED\xA0\x80", false},     // surrogate U+D800
      {"\xF4\x90\x80\x80", false}, // above U+10FFFF
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
      {"\x80", false},             // stray continuation
      {"\xFF", false},
      {std::string("a\0b", 3), true}, // NUL is a code point
  };
  for (const auto& row : rows)
    EXPECT_EQ(Utf8::isValid(row.text), row.valid) << ::testing::PrintToString(row.text);
}

TEST(Utf8, IteratesCodePointsAndReplacesMalformedParts) {
  std::vector<char32_t> seen;
  Utf8::forEach("a\xC3\xA9\xF0\x9F\x99\x82\xE2\x82z\xFF", [&](char32_t c) { seen.push_back(c); });
  // "a", "é", "🙂", the cut "€" (one replacement), "z", the bad byte (one replacement).
  EXPECT_EQ(seen, (std::vector<char32_t>{U'a', 0xE9, 0x1F642, 0xFFFD, U'z', 0xFFFD}));
  EXPECT_EQ(Utf8::codePointCount("zürich 🙂"), 8u);
  EXPECT_EQ(Utf8::sanitized("ok\xFFok"), "ok\xEF\xBF\xBDok");

  // Decoding starts after the 'a'; the two bytes of "é" move the offset from 1 to 3, which is the
  // end, where no code point is left.
  size_t offset = 1;
  EXPECT_EQ(Utf8::next("a\xC3\xA9", offset), char32_t{0xE9});
  EXPECT_EQ(offset, 3u);
  EXPECT_EQ(Utf8::next("a\xC3\xA9", offset), std::nullopt);
  offset = 0;
  // A sequence cut off by the end of the text yields nothing and leaves the offset in place,
  // unlike forEach above, which reports a replacement.
  EXPECT_EQ(Utf8::next("\xC3", offset), std::nullopt);
  EXPECT_EQ(offset, 0u);

  std::string out;
  // One value for each encoded length from one to four bytes, then a surrogate and a value above
  // the range, which are both written as U+FFFD.
  for (char32_t c : {char32_t{0x41}, char32_t{0x7FF}, char32_t{0xFFFF}, char32_t{0x10FFFF},
                     char32_t{0xD800}, char32_t{0x110000}})
    Utf8::append(out, c);
  EXPECT_EQ(out, "A\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_TRUE(Utf8::isValid(out));
}

TEST(Utf8, TruncationNeverCutsACodePoint) {
  const std::string text = "ab\xC3\xA9\xF0\x9F\x99\x82"; // "abé🙂": 1+1+2+4 bytes
  struct Row {
    size_t limit;
    std::string expected;
  };
  // A limit inside a character drops that whole character: 3 falls within "é" and leaves "ab", 7
  // falls within the four-byte emoji and leaves "abé".
  const Row bytes[] = {{0, ""},           {2, "ab"}, {3, "ab"},  {4, "ab\xC3\xA9"},
                       {7, "ab\xC3\xA9"}, {8, text}, {100, text}};
  for (const auto& row : bytes)
    EXPECT_EQ(Utf8::truncatedToBytes(text, row.limit), row.expected) << row.limit;
  EXPECT_EQ(Utf8::truncatedToCodePoints(text, 3), "ab\xC3\xA9");
  EXPECT_EQ(Utf8::truncatedToCodePoints(text, 4), text);
  EXPECT_EQ(Utf8::truncatedToCodePoints(text, 0), "");
}
