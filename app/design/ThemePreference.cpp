/*
 * Converts a theme to its raw text and back; the way back searches allThemePreferences, so a theme
 * absent from that array is never recognised.
 */
#include "app/design/ThemePreference.h"

namespace orv {

std::string_view rawValue(ThemePreference theme) {
  switch (theme) {
  case ThemePreference::dark:
    return "dark";
  case ThemePreference::light:
    return "light";
  case ThemePreference::system:
    return "system";
  }
  return "dark";
}

std::optional<ThemePreference> themePreferenceFromRaw(std::string_view raw) {
  for (auto t : allThemePreferences)
    if (rawValue(t) == raw)
      return t;
  return std::nullopt;
}

} // namespace orv
