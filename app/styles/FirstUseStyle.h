#pragma once

#include "base/SettingsStore.h"

#include <string>
#include <vector>

// The first-use records the Styles settings write or read.
namespace orv::FirstUseStyle {

// Keys for which the user chose a style on purpose: a sorted list of strings, no duplicates.
inline constexpr const char* explicitPicksKey = "styleExplicitPicks.v1";
// Key to display name of the applications the first-use question remembered for the settings.
inline constexpr const char* appsKey = "firstUseStyleApps.v1";

// Adds the non-empty keys to "styleExplicitPicks.v1"; with none, the store is not touched.
void markExplicitPick(const std::vector<std::string>& keys, SettingsStore& defaults);

} // namespace orv::FirstUseStyle
