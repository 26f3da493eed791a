#include "app/agents/LocaleCaseFolding.h"

#include <cstring>
#include <limits>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace orv {
namespace {

bool turkicLocale() {
  const char* language = icu::Locale::getDefault().getLanguage();
  return std::strcmp(language, "tr") == 0 || std::strcmp(language, "az") == 0;
}

} // namespace

std::string LocaleCaseFolding::folded(std::string_view text) {
  static const bool turkic = turkicLocale();
  bool ascii = true;
  for (char c : text)
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii && !turkic) {
    std::string out(text);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    return out;
  }
  if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    text = text.substr(0, static_cast<size_t>(std::numeric_limits<int32_t>::max()));
  auto s = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  s.foldCase(turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
  std::string out;
  s.toUTF8String(out);
  return out;
}

} // namespace orv
