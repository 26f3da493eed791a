#pragma once

#include "base/IcuRegex.h"
#include "base/SettingsStore.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// The user's own exact-spelling rules: a misheard word or phrase and the spelling written in its
// place. Kept in the settings store, applied to every transcript.
namespace orv::PersonalCorrections {

struct Rule {
  std::string id; // UUID, canonical upper-case text
  std::string source;
  std::string target;
  bool operator==(const Rule&) const = default;
};

enum class ValidationError { invalid, duplicate, limit, overlap };
std::string description(ValidationError error);

inline constexpr const char* storageKey = "personalSpellingCorrections.v1";
inline constexpr size_t maxRules = 100;
inline constexpr size_t maxLength = 80;
// A search that needs more ICU matcher steps than this gives up and finds nothing.
inline constexpr int32_t matcherStepLimit = IcuRegex::takeTermStepLimit;

using Validation = std::variant<std::vector<Rule>, ValidationError>;

// Never fails: missing, undecodable or invalid data reads as an empty list.
std::vector<Rule> load(const SettingsStore& defaults);
// Writes the validated list, or leaves the store untouched and returns the reason. A stored
// value that could not be read is first copied aside next to the settings file.
std::optional<ValidationError> save(const std::vector<Rule>& rules, SettingsStore& defaults);
Validation validated(const std::vector<Rule>& rules);

// The case-insensitive whole-word matcher of a source; none when it cannot be built. Cached.
std::optional<IcuRegex> wordMatcher(const std::string& source);

// Applies the rules (the standard store's when none are given) to a text.
std::string apply(const std::string& text,
                  const std::optional<std::vector<Rule>>& rules = std::nullopt);
// The target of every stored rule, in order, duplicates included.
std::vector<std::string> targetSpellings(const SettingsStore& defaults = SettingsStore::standard());

// The stored JSON form of a list.
std::string encode(const std::vector<Rule>& rules);
std::optional<std::vector<Rule>> decode(const std::string& data);

} // namespace orv::PersonalCorrections
