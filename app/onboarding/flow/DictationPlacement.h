#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv {

class Screens;
class SettingsStore;

// Where the dictation pill shows during a take: over the (virtual) notch or as a small pill at
// the bottom centre. Stored as its raw value under "dictationPlacement"; only the exact text
// "pill" means the pill, anything else (or nothing) the notch.
enum class DictationPlacement { notch, pill };

namespace DictationPlacements {

inline constexpr const char* settingsKey = "dictationPlacement";

const std::vector<DictationPlacement>& all(); // notch, pill
std::string rawValue(DictationPlacement placement);
// Exact, case-sensitive: "notch" or "pill"; anything else gives none.
std::optional<DictationPlacement> fromRaw(const std::string& raw);
std::string title(DictationPlacement placement);
std::string subtitle(DictationPlacement placement);

// The stored text read the way every reader reads it.
DictationPlacement interpret(const std::optional<std::string>& stored);
// Reads the setting afresh on every call.
bool isPillPreferred(const SettingsStore& settings);
void store(DictationPlacement placement, SettingsStore& settings);

} // namespace DictationPlacements

// True at the first connected screen with a top inset above zero; asked afresh every time.
bool anyScreenHasNotch(const Screens& screens);

} // namespace orv
