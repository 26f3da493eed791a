#include "app/dictation/text/SentenceCapitals.h"

#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"

namespace orv::OnDeviceStyler {
namespace {

bool isOpeningMark(std::string_view c) {
  return c == "-" || c == ">" || c == "\"" || c == "'" || c == "(" || c == "\u201C";
}

} // namespace

std::string capitaliseSentenceStarts(std::string_view text) {
  const auto chars = Graphemes::split(text);
  std::string out;
  out.reserve(text.size());
  bool atStart = true;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const std::string_view c = chars[i];
    if (c == "." || c == "?" || c == "!") {
      atStart = i + 1 < chars.size() && CharacterClass::isWhitespaceCharacter(chars[i + 1]);
    } else if (c == "\n") {
      atStart = true;
    } else if (atStart) {
      if (CharacterClass::isLetter(c)) {
        atStart = false;
        if (CharacterClass::isLowercase(c)) {
          out += TextFolding::uppercased(c);
          continue;
        }
      } else if (!CharacterClass::isWhitespaceCharacter(c) && !isOpeningMark(c)) {
        atStart = false;
      }
    }
    out.append(c);
  }
  return out;
}

} // namespace orv::OnDeviceStyler
