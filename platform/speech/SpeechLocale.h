#pragma once

#include <optional>
#include <string>

namespace orv {

// A locale as the recogniser sees it: the identifier in the form "en_US" (language, then an
// optional region), without encoding or modifier.
struct SpeechLocale {
  std::string identifier;

  // From LC_ALL, LC_MESSAGES or LANG (the first that is set); "C" when none is.
  static SpeechLocale current();
  // "en_US.UTF-8@euro" -> "en_US"; "en-us" -> "en_US".
  static SpeechLocale fromPosix(const std::string& name);
  // The language part in lower case ("en_US" -> "en"); empty for none.
  std::string languageCode() const;
  // The region part ("en_US" -> "US"), if any.
  std::optional<std::string> regionCode() const;
  bool operator==(const SpeechLocale&) const = default;
};

} // namespace orv
