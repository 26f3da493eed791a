/*
 * Normalises POSIX locale names and splits identifiers into language and region. The split accepts
 * "-" as well as "_", since an identifier can be set without going through fromPosix().
 */
#include "platform/speech/SpeechLocale.h"

#include <cctype>
#include <cstdlib>

namespace orv {

SpeechLocale SpeechLocale::fromPosix(const std::string& name) {
  std::string id = name.substr(0, name.find_first_of(".@"));
  for (char& c : id)
    if (c == '-')
      c = '_';
  // A name without a separator keeps its case, so "POSIX" stays as it is.
  if (auto sep = id.find('_'); sep != std::string::npos) {
    for (size_t i = 0; i < sep; ++i)
      id[i] = char(std::tolower((unsigned char)id[i]));
    for (size_t i = sep + 1; i < id.size(); ++i)
      id[i] = char(std::toupper((unsigned char)id[i]));
  }
  return {id.empty() ? "C" : id};
}

SpeechLocale SpeechLocale::current() {
  // A variable that is set but empty is passed over, and the next one is tried.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v)
      return fromPosix(v);
  return {"C"};
}

std::string SpeechLocale::languageCode() const {
  std::string code = identifier.substr(0, identifier.find_first_of("_-"));
  for (auto& c : code)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

std::optional<std::string> SpeechLocale::regionCode() const {
  size_t cut = identifier.find_first_of("_-");
  // A separator at the very end, as in "en_", counts as no region.
  if (cut == std::string::npos || cut + 1 >= identifier.size())
    return std::nullopt;
  return identifier.substr(cut + 1);
}

} // namespace orv
