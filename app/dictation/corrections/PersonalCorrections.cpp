/*
 * Validates, stores and applies whole-word replacement rules. Saving checks and trims a list, then
 * writes it as JSON bytes; loading decodes and validates it again, so stored data that breaks a
 * rule reads as an empty list. Applying searches the original text with the longest sources first
 * and collects matches that do not overlap before replacing anything. Loaded rules and compiled
 * matchers live in one process-wide cache.
 */
#include "app/dictation/corrections/PersonalCorrections.h"
#include "base/StrictJson.h"

#include "base/AtomicFile.h"
#include "base/CanonicalUUID.h"
#include "base/Log.h"
#include "base/TextReplacement.h"
#include "base/UnicodeText.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <unicode/uchar.h>

namespace orv::PersonalCorrections {
namespace {

using json = nlohmann::json;
namespace T = UnicodeText;

// The mutex guards every field here. It is not recursive, so it must not be held while validating
// or calling wordMatcher, which locks it too.
struct Caches {
  std::mutex mutex;
  // The exact bytes loadedRules came from; empty until the first load of a stored value.
  std::optional<std::vector<uint8_t>> loadedData;
  std::vector<Rule> loadedRules;
  std::map<std::string, IcuRegex> matchers;
};

Caches& caches() {
  static Caches c;
  return c;
}

// Format characters are invisible ones such as the zero-width joiner, so an emoji sequence built
// with it is refused as well. A line break inside the text counts as a control character.
bool hasControlCharacter(const std::string& text) {
  icu::UnicodeString s = T::u16(text);
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
    int8_t type = u_charType(s.char32At(i));
    if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR)
      return true;
  }
  return false;
}

// Length is counted in graphemes, so a letter with a combining accent uses one of the 80 places.
bool validPart(const std::string& text) {
  return !text.empty() && T::graphemeCount(text) <= maxLength && !hasControlCharacter(text);
}

std::vector<uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// Keeps an unreadable stored value beside the settings file before it is overwritten.
void keepUnreadableValueAside(const SettingsStore::Value& value, const SettingsStore& defaults) {
  std::string data;
  if (auto* b = std::get_if<SettingsStore::Bytes>(&value))
    data.assign(b->data.begin(), b->data.end());
  else if (auto* s = std::get_if<std::string>(&value))
    data = *s;
  else
    data = "(a value of another type)";
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  auto path = defaults.file().parent_path() /
              (std::string(storageKey) + ".unreadable-" + std::to_string(seconds));
  // A failed copy is only logged; the caller goes on to overwrite the stored value.
  if (writeFileAtomically(path, data))
    Log::line("Corrections",
              "stored corrections could not be read; kept a copy at " + path.string());
  else
    Log::line("Corrections", "stored corrections could not be read and no copy could be kept");
}

} // namespace

std::string description(ValidationError error) {
  // The numbers in these messages repeat maxLength and maxRules and must change with them.
  switch (error) {
  case ValidationError::invalid:
    return "Enter different words or phrases, up to 80 characters each.";
  case ValidationError::duplicate:
    return "A correction for this spelling already exists. Edit it below.";
  case ValidationError::limit:
    return "You can save up to 100 corrections. Remove one before adding another.";
  case ValidationError::overlap:
    return "This overlaps another correction; use a direct replacement.";
  }
  return "";
}

// Returns trimmed copies in the given order, or the first error met. Source and target are
// compared exactly, so "ipad" to "iPad" is a valid rule, but sources are compared case-folded, so
// "ipad" and "iPad" cannot both be sources.
Validation validated(const std::vector<Rule>& rules) {
  if (rules.size() > maxRules)
    return ValidationError::limit;
  std::vector<Rule> out;
  std::set<std::string> folded;
  for (const auto& rule : rules) {
    std::string source = T::trimmedWhitespaceAndNewlines(rule.source);
    std::string target = T::trimmedWhitespaceAndNewlines(rule.target);
    if (!validPart(source) || !validPart(target) || source == target)
      return ValidationError::invalid;
    if (!folded.insert(T::foldCase(source)).second)
      return ValidationError::duplicate;
    out.push_back({rule.id, source, target});
  }
  // No source may occur as a whole word in any target, its own included. "foo" to "bar" beside
  // "bar" to "baz" is an overlap, and so is "cat" to "cat food". This keeps the result independent
  // of chained replacements.
  for (const auto& a : out) {
    auto matcher = wordMatcher(a.source);
    if (!matcher)
      return ValidationError::invalid;
    for (const auto& b : out) {
      // A rule that changes only case matches its own target, since matching ignores case, so that
      // one comparison is skipped.
      if (&a == &b && T::foldCase(a.source) == T::foldCase(a.target))
        continue;
      if (matcher->matchesIn(b.target))
        return ValidationError::overlap;
    }
  }
  return out;
}

// The lookarounds refuse a match that touches a letter, mark, number or underscore. Unlike \b they
// also work for sources ending in punctuation: "C++" is found in "C++ code" but not in "C++11".
std::optional<IcuRegex> wordMatcher(const std::string& source) {
  Caches& c = caches();
  {
    // The lock is released before compiling. Two threads may then compile the same source, and the
    // later insert simply replaces the earlier one.
    std::lock_guard lock(c.mutex);
    if (auto it = c.matchers.find(source); it != c.matchers.end())
      return it->second;
  }
  std::string pattern =
      "(?<![\\p{L}\\p{M}\\p{N}_])" + IcuRegex::escape(source) + "(?![\\p{L}\\p{M}\\p{N}_])";
  auto compiled = IcuRegex::tryCompile(pattern, IcuRegex::caseInsensitive);
  if (!compiled)
    return std::nullopt;
  IcuRegex limited = compiled->withStepLimit(matcherStepLimit);
  std::lock_guard lock(c.mutex);
  // Emptying the map at 1000 entries bounds its size; a dropped matcher is compiled again when
  // next asked for.
  if (c.matchers.size() > 999)
    c.matchers.clear();
  c.matchers.insert_or_assign(source, limited);
  return limited;
}

std::string encode(const std::vector<Rule>& rules) {
  json array = json::array();
  for (const auto& r : rules)
    array.push_back({{"id", r.id}, {"source", r.source}, {"target", r.target}});
  return array.dump();
}

// All or nothing: one item with a missing field, a field that is not a string or a bad id rejects
// the whole list. An empty array is a valid empty list, distinct from nullopt.
std::optional<std::vector<Rule>> decode(const std::string& data) {
  json array = parseJsonOrDiscarded(data);
  if (!array.is_array())
    return std::nullopt;
  std::vector<Rule> rules;
  for (const auto& item : array) {
    if (!item.is_object())
      return std::nullopt;
    for (const char* key : {"id", "source", "target"})
      if (!item.contains(key) || !item[key].is_string())
        return std::nullopt;
    auto id = canonicalUUID(item["id"].get<std::string>());
    if (!id)
      return std::nullopt;
    rules.push_back({*id, item["source"].get<std::string>(), item["target"].get<std::string>()});
  }
  return rules;
}

std::vector<Rule> load(const SettingsStore& defaults) {
  auto stored = defaults.bytes(storageKey);
  if (!stored)
    return {};
  Caches& c = caches();
  {
    std::lock_guard lock(c.mutex);
    // Comparing the full bytes notices any change to the stored value, with no need for save to
    // clear the cache.
    if (c.loadedData == stored->data)
      return c.loadedRules;
  }
  std::vector<Rule> result;
  if (auto decoded = decode(std::string(stored->data.begin(), stored->data.end())))
    if (Validation v = validated(*decoded); auto* rules = std::get_if<std::vector<Rule>>(&v))
      result = *rules;
  // A list that failed to decode or validate is cached too, as empty, so the same bad bytes are
  // not parsed on each call.
  std::lock_guard lock(c.mutex);
  c.loadedData = stored->data;
  c.loadedRules = result;
  return result;
}

std::optional<ValidationError> save(const std::vector<Rule>& rules, SettingsStore& defaults) {
  Validation v = validated(rules);
  if (auto* error = std::get_if<ValidationError>(&v))
    return *error;
  // Looks at the old value before it is overwritten. A list that decodes but fails validation is
  // also set aside, because load shows it as empty and the user could not otherwise see what was
  // replaced.
  if (auto existing = defaults.object(storageKey); existing && defaults.contains(storageKey)) {
    auto* bytes = std::get_if<SettingsStore::Bytes>(&*existing);
    std::optional<std::vector<Rule>> decoded;
    if (bytes)
      decoded = decode(std::string(bytes->data.begin(), bytes->data.end()));
    if (!decoded || std::holds_alternative<ValidationError>(validated(*decoded)))
      keepUnreadableValueAside(*existing, defaults);
  }
  // Writes the trimmed rules from validation, not the caller's list.
  defaults.set(storageKey, SettingsStore::Bytes{bytesOf(encode(std::get<std::vector<Rule>>(v)))});
  return std::nullopt;
}

std::string apply(const std::string& text, const std::optional<std::vector<Rule>>& rules) {
  // An empty list passed in means no rules; only nullopt falls back to the stored ones.
  std::vector<Rule> list = rules ? *rules : load(SettingsStore::standard());
  if (list.empty())
    return text;
  // Pairs point into list, which must stay unchanged until the matching is done. With sources "new
  // york" and "new york city", the longer one claims "new york city" first; equal lengths keep
  // their listed order.
  std::vector<std::pair<size_t, const Rule*>> ordered;
  for (const auto& r : list)
    ordered.emplace_back(T::graphemeCount(r.source), &r);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });

  std::vector<TextReplacement> accepted;
  for (const auto& [length, rule] : ordered) {
    // Rules passed by a caller have not been through validated here, so an empty source is still
    // possible.
    if (rule->source.empty())
      continue;
    auto matcher = wordMatcher(rule->source);
    if (!matcher)
      continue;
    for (const RegexMatch& m : matcher->findAll(text)) {
      // Ranges are half-open, so matches 0-5 and 5-9 only touch and are both accepted.
      bool overlaps = std::any_of(accepted.begin(), accepted.end(), [&](const TextReplacement& r) {
        return m.range.begin < r.range.end && r.range.begin < m.range.end;
      });
      if (!overlaps)
        accepted.push_back({m.range, rule->target});
    }
  }
  return TextReplacement::applyAll(text, std::move(accepted));
}

std::vector<std::string> targetSpellings(const SettingsStore& defaults) {
  std::vector<std::string> out;
  for (const auto& r : load(defaults))
    out.push_back(r.target);
  return out;
}

} // namespace orv::PersonalCorrections
