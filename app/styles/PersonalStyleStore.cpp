/*
 * Keeps writing examples and a voice profile in memory-backed JSON files and hands out the ones
 * that suit a destination. A storing call checks the setting, trims and cuts its text, takes the
 * lock, loads the cache, changes it and writes the file; a reading call copies or counts what the
 * cache holds. Loading must come before a cache is dereferenced, since the load functions are what
 * fill the optionals. A failed decode sets a flag that the next write of that file uses to move
 * the old contents aside first.
 */
#include "app/styles/PersonalStyleStore.h"

#include "base/AtomicFile.h"
#include "base/Graphemes.h"
#include "base/LocalFile.h"
#include "base/Paths.h"
#include "base/StrictJson.h"
#include "base/TextTrimming.h"
#include "base/UniqueFd.h"

#include <algorithm>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace orv {
namespace {

// Seconds between 1970-01-01 and 2001-01-01, the epoch of the profile's date.
constexpr double referenceDateOffset = 978307200;

struct VoiceProfile {
  std::string text;
  double date = 0; // seconds since 2001-01-01T00:00:00Z

  static constexpr std::string_view jsonTypeName = "VoiceProfile";
  static VoiceProfile decode(const JsonReader& object) {
    return {object.required<std::string>("text"), object.required<double>("date")};
  }
  void encode(JsonWriter& object) const {
    object.put("text", text);
    object.put("date", date);
  }
};

// Trims before cutting, so leading white space does not use up the limit. The result is not
// trimmed again, so a cut right after a word break can leave a space at the end.
std::string trimmedPrefix(const std::string& text, size_t characters) {
  return std::string(Graphemes::prefix(TextTrimming::trimmed(text), characters));
}

// A Boolean, or a number that stands for one; anything else is no answer.
std::optional<bool> storedSwitch(const SettingsStore& settings) {
  auto value = settings.object(PersonalStyleStore::enabledKey);
  if (!value)
    return std::nullopt;
  if (auto* b = std::get_if<bool>(&*value))
    return *b;
  if (auto* i = std::get_if<int64_t>(&*value); i && (*i == 0 || *i == 1))
    return *i == 1;
  if (auto* d = std::get_if<double>(&*value); d && (*d == 0 || *d == 1))
    return *d == 1;
  return std::nullopt;
}

// The contents of a file that decodes, an empty value for a missing or empty file, and
// `unreadable` set for one that is there and does not decode.
template <class T>
std::optional<T> readStoreFile(const std::filesystem::path& path, bool& unreadable) {
  LocalFile::Limits limits;
  limits.maxBytes = 8u << 20;
  limits.maxTreeCost = 64u << 20;
  auto bytes = LocalFile::readOrSetAside(path, limits, "PersonalStyle").bytes;
  // A missing or empty file leaves `unreadable` as it was; only bytes that were there and failed
  // to decode may set it.
  if (!bytes || bytes->empty())
    return std::nullopt;
  auto decoded = decodeJson<T>(*bytes);
  unreadable = !decoded;
  return decoded ? std::optional<T>(std::move(*decoded)) : std::nullopt;
}

template <class T>
void writeStoreFile(const std::filesystem::path& path, const T& value, bool& unreadable) {
  auto encoded = encodeJson(value);
  // A failed encoding returns before anything on disk is touched, and the flag stays set for the
  // next attempt.
  if (!encoded)
    return;
  // Must come before the write, which would otherwise replace the contents that did not decode.
  // The exchange clears the flag, so later writes simply replace the file.
  if (std::exchange(unreadable, false))
    moveAside(path);
  writeFileAtomically(path, *encoded.text);
}

// Deletes a file; one that cannot be deleted is emptied in place, so that what it held does
// not come back at the next start.
void eraseFile(const std::filesystem::path& path) {
  std::error_code error;
  // `remove` also returns false when there was nothing to delete, so the second test separates
  // that case from a file that is still there.
  if (std::filesystem::remove(path, error) || !std::filesystem::exists(path, error))
    return;
  // O_TRUNC does the emptying on open, so nothing needs to be written, and readStoreFile treats
  // the empty file as no value. O_NOFOLLOW makes the open fail on a symbolic link instead of
  // emptying its target.
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
}

} // namespace

bool isPersonalStyleEnabled(const SettingsStore& settings) {
  // Only false, 0 and 0.0 switch the feature off. A missing value, a string or a number such as 2
  // gives no answer and counts as on.
  return storedSwitch(settings).value_or(true);
}

bool isPersonalStyleEnabled() {
  return isPersonalStyleEnabled(SettingsStore::standard());
}

PersonalStyleStore& PersonalStyleStore::shared() {
  // Never deleted, so no destructor runs at exit while another thread may still be using the
  // store.
  static PersonalStyleStore* store =
      new PersonalStyleStore(std::nullopt, SettingsStore::standard());
  return *store;
}

// Only the paths are worked out here; the files are first read when an operation needs them. The
// settings and the clock are held by reference and must outlive the store.
PersonalStyleStore::PersonalStyleStore(std::optional<std::filesystem::path> folder,
                                       SettingsStore& defaults, Clock& clock)
    : defaults_(defaults), clock_(clock) {
  const std::filesystem::path base = folder ? *folder : Paths::recordingsFolder();
  fileURL_ = base / "personal-style.json";
  profileURL_ = base / "personal-voice.json";
}

bool PersonalStyleStore::isEnabled() const {
  return isPersonalStyleEnabled(defaults_);
}

// Leaves `cache_` filled in every case, with an empty list when the file gave nothing, so callers
// may dereference it afterwards.
void PersonalStyleStore::loadExamples() {
  if (!cache_)
    cache_ = readStoreFile<std::vector<StyleExample>>(fileURL_, examplesUnreadable_)
                 .value_or(std::vector<StyleExample>{});
}

void PersonalStyleStore::loadProfile() {
  if (profileCache_)
    return;
  auto profile = readStoreFile<VoiceProfile>(profileURL_, profileUnreadable_);
  // The conditional yields an optional string, so the outer optional is filled even without a
  // profile. Assigning a bare nullopt would leave it empty and read the file again on the next
  // call.
  profileCache_ = profile ? std::optional(profile->text) : std::nullopt;
}

void PersonalStyleStore::writeExamples() {
  // The caps are applied to the cache itself, so memory and file hold the same list, newest first.
  cache_ = trimmed(std::move(*cache_));
  writeStoreFile(fileURL_, *cache_, examplesUnreadable_);
}

void PersonalStyleStore::dropDuplicates(const std::string& appKey, const std::string& styled) {
  // Compares normalized text, so "Hi, Bob!" replaces "hi bob" under the same app key, while the
  // same text under another key stays.
  const std::string key = normalized(styled);
  std::erase_if(*cache_, [&](const StyleExample& e) {
    return e.appKey == appKey && normalized(e.styled) == key;
  });
}

std::vector<StyleExample> PersonalStyleStore::trimmed(std::vector<StyleExample> examples) {
  // Newest first, so the caps below drop the oldest examples.
  std::stable_sort(examples.begin(), examples.end(),
                   [](const StyleExample& a, const StyleExample& b) { return a.date > b.date; });
  std::vector<StyleExample> kept;
  std::map<std::string, size_t> perKey;
  for (auto& e : examples) {
    if (kept.size() >= totalCap)
      break;
    // An example over its key's cap is skipped without counting towards the total: of 50 under one
    // key the 40 newest stay, leaving room for 260 under other keys.
    if (perKey[e.appKey] < perKeyCap) {
      ++perKey[e.appKey];
      kept.push_back(std::move(e));
    }
  }
  return kept;
}

void PersonalStyleStore::add(StyleExample example) {
  if (!isEnabled())
    return;
  example.raw = trimmedPrefix(example.raw, styledLength);
  example.styled = trimmedPrefix(example.styled, styledLength);
  if (example.styled.empty())
    return;
  std::lock_guard guard(lock_);
  loadExamples();
  // Runs before the new example is appended, or it would erase that one too.
  dropDuplicates(example.appKey, example.styled);
  cache_->push_back(std::move(example));
  writeExamples();
}

void PersonalStyleStore::addFieldContext(const std::string& text, const std::string& appKey) {
  const std::string context = trimmedPrefix(text, styledLength);
  if (Graphemes::count(context) < shortestExample)
    return;
  // `add` checks the setting and takes the lock itself. The mutex is not recursive, so this method
  // must not hold it here.
  add({"", context, appKey, StyleExample::Source::fieldContext, clock_.wallNow()});
}

int PersonalStyleStore::addPasted(const std::string& text, const std::string& appKey) {
  if (!isEnabled())
    return 0;
  // A sample without a destination goes under the key "pasted", which `examples` offers to every
  // app at rank 2.
  const std::string key = appKey.empty() ? "pasted" : appKey;
  std::vector<std::string> kept;
  for (auto& piece : pieces(text))
    if (Graphemes::count(piece) >= shortestExample)
      kept.push_back(std::move(piece));
  if (kept.empty())
    return 0;
  std::lock_guard guard(lock_);
  loadExamples();
  const WallTime now = clock_.wallNow();
  for (size_t i = 0; i < kept.size(); ++i) {
    dropDuplicates(key, kept[i]);
    // Each piece is dated one millisecond after the one before, so later pieces count as newer. If
    // 50 pieces arrive and no stored date lies ahead of them, the per-key cap keeps the last 40.
    cache_->push_back(
        {"", kept[i], key, StyleExample::Source::pasted, now + std::chrono::milliseconds(i)});
  }
  writeExamples();
  return int(kept.size());
}

bool PersonalStyleStore::hasPastedSamples(const std::string& appKey) {
  if (!isEnabled() || appKey.empty())
    return false;
  std::lock_guard guard(lock_);
  loadExamples();
  return std::any_of(cache_->begin(), cache_->end(), [&](const StyleExample& e) {
    return e.source == StyleExample::Source::pasted && e.appKey == appKey;
  });
}

int PersonalStyleStore::exampleCount(const std::optional<std::string>& appKey) {
  if (!isEnabled())
    return 0;
  std::lock_guard guard(lock_);
  loadExamples();
  if (!appKey)
    return int(cache_->size());
  return int(std::count_if(cache_->begin(), cache_->end(),
                           [&](const StyleExample& e) { return e.appKey == *appKey; }));
}

std::vector<StyleExample> PersonalStyleStore::examples(const std::string& appKey, int limit) {
  if (limit <= 0 || !isEnabled())
    return {};
  using S = StyleExample::Source;
  // Lower is better: 0 own pasted sample, 1 own edit, 2 onboarding or general sample, 3 own field
  // context. Ranks 4 and 5 belong to other apps and are removed below.
  auto rank = [&](const StyleExample& e) {
    const bool own = e.appKey == appKey;
    switch (e.source) {
    case S::pasted:
      return own ? 0 : e.appKey == "pasted" ? 2 : 4;
    case S::edit:
      return own ? 1 : 4;
    case S::onboarding:
      return 2;
    case S::fieldContext:
      return own ? 3 : 5;
    }
    return 5;
  };
  std::vector<StyleExample> sorted;
  {
    std::lock_guard guard(lock_);
    loadExamples();
    // Copied under the lock so that the sorting runs without it.
    sorted = *cache_;
  }
  std::stable_sort(sorted.begin(), sorted.end(), [&](const StyleExample& a, const StyleExample& b) {
    const int ra = rank(a), rb = rank(b);
    if (ra != rb)
      return ra < rb;
    // Within a rank the newest comes first; equal dates fall back to the text, so the order does
    // not depend on how the cache is arranged.
    if (a.date != b.date)
      return a.date > b.date;
    return a.styled < b.styled; // UTF-8 byte order is scalar-value order
  });
  // Unsuitable examples never fill up a short result: with a limit of 5 and two that fit, two come
  // back.
  std::erase_if(sorted, [&](const StyleExample& e) { return rank(e) >= 4; });
  if (sorted.size() > size_t(limit))
    sorted.resize(size_t(limit));
  return sorted;
}

void PersonalStyleStore::forget() {
  std::lock_guard guard(lock_);
  // Filled with empty values rather than reset, so no later call reads the files again, even if
  // erasing them failed.
  cache_ = std::vector<StyleExample>{};
  profileCache_ = std::optional<std::string>{};
  eraseFile(fileURL_);
  eraseFile(profileURL_);
  examplesUnreadable_ = profileUnreadable_ = false;
}

void PersonalStyleStore::saveVoiceProfile(const std::string& text) {
  const std::string profile = trimmedPrefix(text, profileLength);
  if (!isEnabled() || profile.empty())
    return;
  std::lock_guard guard(lock_);
  profileCache_ = std::optional(profile);
  // The clock counts from 1970 and the file from 2001: 978307260 seconds is stored as 60.
  const double unix = std::chrono::duration<double>(clock_.wallNow().time_since_epoch()).count();
  writeStoreFile(profileURL_, VoiceProfile{profile, unix - referenceDateOffset},
                 profileUnreadable_);
}

std::optional<std::string> PersonalStyleStore::voiceProfileText() {
  std::lock_guard guard(lock_);
  loadProfile();
  return *profileCache_;
}

std::optional<std::string>
PersonalStyleStore::voiceSummary(const std::optional<std::string>& appKey) {
  if (!isEnabled())
    return std::nullopt;
  std::vector<StyleExample> all;
  std::optional<std::string> profile;
  {
    std::lock_guard guard(lock_);
    loadExamples();
    loadProfile();
    all = *cache_;
    profile = *profileCache_;
  }
  // A stored profile wins outright; the examples matter only without one.
  if (profile)
    return std::string(Graphemes::prefix(*profile, voiceLength));
  std::vector<std::string> texts;
  for (const auto& e : all)
    if (!appKey || e.appKey == *appKey)
      texts.push_back(e.styled);
  // Fewer than three texts say too little, so all keys are used: with two examples for this app
  // and 30 for others, all 32 are described.
  if (texts.size() < 3) {
    texts.clear();
    for (const auto& e : all)
      texts.push_back(e.styled);
  }
  return heuristicVoiceSummary(texts);
}

} // namespace orv
