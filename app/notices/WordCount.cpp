/*
 * Counts words in one pass over the UTF-8 bytes: white space closes the current piece, which adds
 * one to the total if a letter or number was seen in it.
 */
#include "app/notices/WordCount.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace orv {

size_t countWords(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t length = static_cast<int32_t>(text.size());
  size_t words = 0;
  bool inPiece = false;
  bool pieceCounts = false;
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    if (c >= 0 && u_isUWhiteSpace(c)) {
      words += inPiece && pieceCounts;
      inPiece = pieceCounts = false;
      continue;
    }
    inPiece = true;
    // Letters (L*) and numbers (N*); a malformed byte is neither.
    if (c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)))
      pieceCounts = true;
  }
  // A text that ends without white space leaves its last piece open, so it is added here.
  return words + (inPiece && pieceCounts);
}

} // namespace orv
