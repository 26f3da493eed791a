/*
 * Replaces misheard words with the user's own spellings. Rules are stored as a JSON array in the
 * settings; save validates and writes them, load reads them through a cache, and apply rewrites a
 * text with them. Validation runs on both saving and loading, so stored rules that break the
 * limits are not applied. The cache of rules and compiled patterns is shared by the whole process
 * under one mutex, which is not recursive and must not be held while calling wordMatcher or
 * validated.
 */
#include "app/dictation/PersonalCorrections.h"

#include "app/dictation/DictationText.h"
#include "app/dictation/PersonStyleStore.h"
#include "base/AtomicFile.h"
#include "base/Log.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <unicode/uchar.h>

namespace orv::PersonalCorrections {
namespace {

using json = nlohmann::json;
namespace T = DictationText;

// loadedRules is the result of decoding loadedData, so the two are replaced together under the
// mutex. matchers is keyed by the source text as written, case included.
struct Caches {
  std::mutex mutex;
  std::optional<std::vector<uint8_t>> loadedData;
  std::vector<Rule> loadedRules;
  std::map<std::string, std::shared_ptr<const icu::RegexPattern>> matchers;
};

Caches& caches() {
  static Caches c;
  return c;
}

// Format characters count too, such as zero-width joiners and direction marks, which a user could
// not see in a rule.
bool hasControlCharacter(const std::string& text) {
  icu::UnicodeString s = T::u16(text);
  for (int32_t i = 0; i < s.length(); i = s.moveIndex32(i, 1)) {
    int8_t type = u_charType(s.char32At(i));
    if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR)
      return true;
  }
  return false;
}

// The length is in graphemes, so an accented letter counts as one however many bytes it takes.
bool validPart(const std::string& text) {
  return !text.empty() && T::graphemeCount(text) <= maxLength && !hasControlCharacter(text);
}

bool matchesAnywhere(const icu::RegexPattern& pattern, const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to this string without copying it, so the string must outlive the matcher.
  icu::UnicodeString s = T::u16(text);
  std::unique_ptr<icu::RegexMatcher> m(pattern.matcher(s, status));
  return U_SUCCESS(status) && m->find(status) && U_SUCCESS(status);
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
  if (writeFileAtomically(path, data))
    Log::line("Corrections",
              "stored corrections could not be read; kept a copy at " + path.string());
  else
    Log::line("Corrections", "stored corrections could not be read and no copy could be kept");
}

} // namespace

std::string description(ValidationError error) {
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

// Works in two passes, as the overlap check needs the complete trimmed list. On success the result
// holds the trimmed rules, not the ones passed in.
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
    // Matching ignores case, so "orvin" and "Orvin" would compete for the same words and count as
    // duplicates.
    if (!folded.insert(T::foldCase(source)).second)
      return ValidationError::duplicate;
    out.push_back({rule.id, source, target});
  }
  for (const auto& a : out) {
    auto matcher = wordMatcher(a.source);
    if (!matcher)
      return ValidationError::invalid;
    // No target may contain a source as a whole word: "foo" to "bar" beside "bar" to "baz" is
    // refused, and so is "note" to "note pad", whose target holds its own source.
    for (const auto& b : out) {
      // A rule that changes letter case alone, such as "github" to "GitHub", necessarily matches
      // its own target, so it is exempt from the check against itself.
      if (&a == &b && T::foldCase(a.source) == T::foldCase(a.target))
        continue;
      if (matchesAnywhere(*matcher, b.target))
        return ValidationError::overlap;
    }
  }
  return out;
}

std::shared_ptr<const icu::RegexPattern> wordMatcher(const std::string& source) {
  Caches& c = caches();
  {
    std::lock_guard lock(c.mutex);
    if (auto it = c.matchers.find(source); it != c.matchers.end())
      return it->second;
  }
  // The lookarounds refuse a letter, mark, digit or underscore on either side, so "cat" is not
  // found in "concatenate". Unlike \b, they also work for sources that end in punctuation, such as
  // "C++".
  icu::UnicodeString pattern(u"(?<![\\p{L}\\p{M}\\p{N}_])");
  pattern += T::escapedForPattern(T::u16(source));
  pattern += u"(?![\\p{L}\\p{M}\\p{N}_])";
  // Compiled without the lock. Two threads may compile the same source at once; the later result
  // replaces an equal one.
  std::shared_ptr<const icu::RegexPattern> compiled = T::compile(pattern, UREGEX_CASE_INSENSITIVE);
  if (!compiled)
    return nullptr;
  std::lock_guard lock(c.mutex);
  // Emptied when it holds 1000 patterns, which bounds its size. Patterns still in use elsewhere
  // survive through their shared_ptr.
  if (c.matchers.size() > 999)
    c.matchers.clear();
  c.matchers[source] = compiled;
  return compiled;
}

std::string encode(const std::vector<Rule>& rules) {
  json array = json::array();
  for (const auto& r : rules)
    array.push_back({{"id", r.id}, {"source", r.source}, {"target", r.target}});
  return array.dump();
}

std::optional<std::vector<Rule>> decode(const std::string& data) {
  // Parsing without exceptions: broken JSON gives a discarded value, which is not an array.
  json array = json::parse(data, nullptr, false);
  if (!array.is_array())
    return std::nullopt;
  std::vector<Rule> rules;
  // One malformed item rejects the whole list, so a caller does not mistake a partial list for the
  // stored one.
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
    // Compares the stored bytes themselves, so a changed setting is noticed without save having to
    // clear the cache.
    if (c.loadedData == stored->data)
      return c.loadedRules;
  }
  // Stays empty when the bytes cannot be decoded or fail validation. That result is cached as
  // well, so the same bad bytes are not parsed again.
  std::vector<Rule> result;
  if (auto decoded = decode(std::string(stored->data.begin(), stored->data.end())))
    if (Validation v = validated(*decoded); auto* rules = std::get_if<std::vector<Rule>>(&v))
      result = *rules;
  // Locked again only now, because validated calls wordMatcher, which takes this same mutex.
  std::lock_guard lock(c.mutex);
  c.loadedData = stored->data;
  c.loadedRules = result;
  return result;
}

std::optional<ValidationError> save(const std::vector<Rule>& rules, SettingsStore& defaults) {
  // Validated before the settings are touched, so a refused list leaves the stored one as it was.
  Validation v = validated(rules);
  if (auto* error = std::get_if<ValidationError>(&v))
    return *error;
  if (auto existing = defaults.object(storageKey); existing && defaults.contains(storageKey)) {
    auto* bytes = std::get_if<SettingsStore::Bytes>(&*existing);
    std::optional<std::vector<Rule>> decoded;
    if (bytes)
      decoded = decode(std::string(bytes->data.begin(), bytes->data.end()));
    // A stored value that load would treat as empty is copied aside first, since the set below
    // replaces it.
    if (!decoded || std::holds_alternative<ValidationError>(validated(*decoded)))
      keepUnreadableValueAside(*existing, defaults);
  }
  defaults.set(storageKey, SettingsStore::Bytes{bytesOf(encode(std::get<std::vector<Rule>>(v)))});
  return std::nullopt;
}

std::string apply(const std::string& text, const std::optional<std::vector<Rule>>& rules) {
  std::vector<Rule> list = rules ? *rules : load(SettingsStore::standard());
  if (list.empty())
    return text;
  std::vector<std::pair<size_t, const Rule*>> ordered;
  for (const auto& r : list)
    ordered.emplace_back(T::graphemeCount(r.source), &r);
  // Longer sources claim their text first, so "New York City" wins over "New York". The stable
  // sort keeps list order between equal lengths.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });

  icu::UnicodeString input = T::u16(text);
  struct Replacement {
    int32_t start, end;
    const std::string* target;
  };
  std::vector<Replacement> accepted;
  for (const auto& [length, rule] : ordered) {
    if (rule->source.empty())
      continue;
    auto matcher = wordMatcher(rule->source);
    if (!matcher)
      continue;
    UErrorCode status = U_ZERO_ERROR;
    // The patterns run on the original input, so replaced text is not corrected a second time.
    std::unique_ptr<icu::RegexMatcher> m(matcher->matcher(input, status));
    if (U_FAILURE(status))
      continue;
    while (m->find(status) && U_SUCCESS(status)) {
      int32_t start = m->start(status), end = m->end(status);
      // Ranges exclude their end, so matches that merely touch, such as 0 to 3 and 3 to 6, are
      // both kept.
      bool overlaps = std::any_of(accepted.begin(), accepted.end(), [&](const Replacement& r) {
        return start < r.end && r.start < end;
      });
      if (!overlaps)
        accepted.push_back({start, end, &rule->target});
    }
  }
  // Replaced from the last match to the first, so a target of another length does not shift the
  // positions still to be used.
  std::sort(accepted.begin(), accepted.end(),
            [](const Replacement& a, const Replacement& b) { return a.start > b.start; });
  icu::UnicodeString out = input;
  for (const auto& r : accepted)
    out.replace(r.start, r.end - r.start, T::u16(*r.target));
  return T::u8(out);
}

std::vector<std::string> targetSpellings(const SettingsStore& defaults) {
  std::vector<std::string> out;
  for (const auto& r : load(defaults))
    out.push_back(r.target);
  return out;
}

} // namespace orv::PersonalCorrections
