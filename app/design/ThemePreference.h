#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The colour theme the user picked; stored as its raw value under "themePreference".
enum class ThemePreference { dark, light, system };

inline constexpr std::array<ThemePreference, 3> allThemePreferences{
    ThemePreference::dark, ThemePreference::light, ThemePreference::system};

std::string_view rawValue(ThemePreference theme);
// Nothing for any text other than the three raw values (case-sensitive).
std::optional<ThemePreference> themePreferenceFromRaw(std::string_view raw);

} // namespace orv
