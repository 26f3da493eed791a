#include "base/TextTrimming.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace orv {
namespace {

bool isWhiteSpaceOrNewline(UChar32 c) {
  if (c == 0x85 || (c >= 0x09 && c <= 0x0D))
    return true;
  int8_t type = u_charType(c);
  return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

} // namespace

std::string TextTrimming::trimmed(std::string_view text) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  int32_t length = static_cast<int32_t>(text.size());
  int32_t begin = 0;
  while (begin < length) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(s, next, length, c);
    if (c < 0 || !isWhiteSpaceOrNewline(c))
      break;
    begin = next;
  }
  int32_t end = length;
  while (end > begin) {
    int32_t prev = end;
    UChar32 c;
    U8_PREV(s, begin, prev, c);
    if (c < 0 || !isWhiteSpaceOrNewline(c))
      break;
    end = prev;
  }
  return std::string(text.substr(begin, end - begin));
}

} // namespace orv
