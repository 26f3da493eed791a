#pragma once

#include "base/SettingsStore.h"

#include <optional>
#include <string>
#include <vector>

// The small stateless operations that the first-use style question and the Styles settings
// share: the kind of sample asked for, the test that keeps the question away from coding
// destinations, the three records of what was asked and chosen, and the habit chips shown under
// the pasted samples. Main thread only: every record update reads and rewrites the whole value.
namespace orv::FirstUseStyle {

// Keys for which the question was shown or answered: a sorted list of strings, no duplicates.
inline constexpr const char* askedKey = "firstUseStyleAsked.v1";
// Keys for which the user chose a style on purpose: a sorted list of strings, no duplicates.
inline constexpr const char* explicitPicksKey = "styleExplicitPicks.v1";
// Key to display name of the applications the first-use question remembered for the settings.
inline constexpr const char* appsKey = "firstUseStyleApps.v1";

// What the question asks the user to paste.
enum class PasteKind { email, message, other };

// "an email you wrote", "a message you wrote", "something you wrote".
std::string phrase(PasteKind kind);
// "Ctrl+V to paste " and the kind's phrase.
std::string pasteHint(PasteKind kind);

// Terminals and code editors, by bundle-identifier prefix, in the order they are tried.
const std::vector<std::string>& codingPrefixes();
// True for the summary "Task prompt", or an identifier beginning with one of the prefixes.
bool isCodingTarget(const std::optional<std::string>& bundleIdentifier,
                    const std::optional<std::string>& summary);

// Whether any of the keys is in the record; a missing or mistyped record counts as empty.
bool wasAsked(const std::vector<std::string>& keys, const SettingsStore& defaults);
bool hasExplicitPick(const std::vector<std::string>& keys, const SettingsStore& defaults);
// Add the non-empty keys to the record; with none, the store is not touched.
void markAsked(const std::vector<std::string>& keys, SettingsStore& defaults);
void markExplicitPick(const std::vector<std::string>& keys, SettingsStore& defaults);
// Stores the name under the key in "firstUseStyleApps.v1"; an empty key stores nothing.
void rememberApp(const std::string& key, const std::string& name, SettingsStore& defaults);

// At most five short texts describing the samples (opener, shape, sign-off, emoji, British
// spelling, exclamation marks); empty when every sample is blank.
std::vector<std::string> chips(const std::vector<std::string>& samples, const std::string& name);
// The first greeting line of at most 8 words and 40 characters among the samples' first lines.
std::optional<std::string> opener(const std::vector<std::string>& samples);
// "Short paragraphs", "Long paragraphs", "One thought per line" or "Short and to the point".
std::optional<std::string> shapeChip(const std::vector<std::string>& samples, bool linePerThought);
// The sample's sign-off line (with the signed name before it joined), as written.
std::optional<std::string> signOff(const std::string& sample);
// One or two capitalised words of letters, "-" and "'", at most 25 characters.
bool looksLikeName(const std::string& line);

} // namespace orv::FirstUseStyle
