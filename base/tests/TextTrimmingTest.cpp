#include "base/TextTrimming.h"

#include <gtest/gtest.h>

using namespace orv;

TEST(TextTrimming, RemovesThePlatformWhiteSpaceAndNewlineSet) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"  Mail\n", "Mail"},
      {"\t\v\f\r\n x \n", "x"},
      {"\xC2\x85x\xC2\xA0", "x"},         // next line, no-break space
      {"\xE2\x80\xA8x\xE2\x80\xA9", "x"}, // line and paragraph separators
      {"\xE3\x80\x80x\xE2\x80\x83", "x"}, // ideographic space, em space
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx"}, // zero-width space is not white space
      {"a  b", "a  b"},
      {"   ", ""},
      {"", ""},
      {"\xFF x ", "\xFF x"}, // ill-formed bytes stay
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextTrimming::trimmed(c.in), c.out) << c.in;
    EXPECT_EQ(TextTrimming::isBlank(c.in), c.out.empty()) << c.in;
  }
}
