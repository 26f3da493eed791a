/*
 * Keeps the writing styles in a JSON file, and a map from application keys to style ids in the
 * settings store. A change to the list edits stored_ under lock_, writes the whole list out, and
 * hands a copy to publish, which replaces people_ and signals changed on the main executor.
 * Look-ups by id read stored_, not people_, so they see a change before the views do. The
 * constructor loads the file first and then runs the migration, because the migration splits the
 * loaded styles by the applications mapped to them.
 */
#include "app/styles/PersonStyleStore.h"

#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/destination/DestinationKey.h"
#include "base/AtomicFile.h"
#include "base/CanonicalUUID.h"
#include "base/CharacterClass.h"
#include "base/Crypto.h"
#include "base/Graphemes.h"
#include "base/InternetDateTime.h"
#include "base/LocalFile.h"
#include "base/MainExecutor.h"
#include "base/MainThread.h"
#include "base/Paths.h"
#include "base/StrictJson.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"

#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>

namespace orv {
namespace {

using Source = PersonStyle::Sample::Source;

// Up to 1,500 samples of 1,500 characters for each style.
LocalFile::Limits fileLimits() {
  LocalFile::Limits limits;
  // 33,554,432 bytes. A full style is 2,250,000 characters, so about fourteen full styles fit when
  // each character takes one byte.
  limits.maxBytes = 32u << 20;
  limits.maxTreeCost = 96u << 20;
  return limits;
}

// Whole seconds in UTC with the suffix Z; a fraction of a second is dropped.
std::string dateString(WallTime time) {
  // The floor goes to the earlier second before 1970 too: half a second before the epoch gives -1,
  // where a plain cast would give 0.
  const auto secs = std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm tm{};
  // Fills the local tm; gmtime would share one static buffer between threads, and saves may run on
  // several.
  gmtime_r(&t, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buffer;
}

// An internet date-time of whole seconds; a fraction of a second makes it no date.
std::optional<WallTime> parseDate(const nlohmann::json& value) {
  if (!value.is_string())
    return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  if (text.find('.') != std::string::npos)
    return std::nullopt;
  auto seconds = parseInternetDateTime(text);
  if (!seconds)
    return std::nullopt;
  // Rounds to the nearest second, so a value a hair below a whole one is not floored by dateString
  // to the second before on the next save.
  return wallTimeFromSeconds(std::round(*seconds));
}

// Null means the key is absent; a JSON null still gives a pointer, and the callers' type checks
// reject it. The pointer refers into the object and is good only while that lives.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Needs all three fields with valid values; parseDate checks the date's type itself. Other keys
// are ignored, and the text is taken without a length check.
std::optional<PersonStyle::Sample> decodeSample(const nlohmann::json& object) {
  if (!object.is_object())
    return std::nullopt;
  auto* text = member(object, "text");
  auto* source = member(object, "source");
  auto* date = member(object, "date");
  if (!text || !source || !date || !text->is_string() || !source->is_string())
    return std::nullopt;
  auto kind = PersonStyle::Sample::sourceFromRaw(source->get_ref<const std::string&>());
  auto when = parseDate(*date);
  if (!kind || !when)
    return std::nullopt;
  return PersonStyle::Sample{text->get<std::string>(), *kind, *when};
}

// All or nothing: one bad sample rejects the style, and decode then rejects the whole list. The id
// is put in canonical form here, so the rest of the store can compare ids with a plain ==.
std::optional<PersonStyle> decodeStyle(const nlohmann::json& object) {
  if (!object.is_object())
    return std::nullopt;
  auto* id = member(object, "id");
  auto* name = member(object, "name");
  auto* samples = member(object, "samples");
  auto* created = member(object, "created");
  if (!id || !name || !samples || !created || !id->is_string() || !name->is_string() ||
      !samples->is_array())
    return std::nullopt;
  auto uuid = canonicalUUID(id->get<std::string>());
  auto when = parseDate(*created);
  if (!uuid || !when)
    return std::nullopt;
  PersonStyle style{*uuid, name->get<std::string>(), {}, *when};
  for (const auto& entry : *samples) {
    auto sample = decodeSample(entry);
    if (!sample)
      return std::nullopt;
    style.samples.push_back(std::move(*sample));
  }
  return style;
}

} // namespace

// The instance is made once, on first use, and is not deleted, so code that still runs while the
// process exits can use it.
PersonStyleStore& PersonStyleStore::shared() {
  static PersonStyleStore* store = new PersonStyleStore(std::nullopt, SettingsStore::standard());
  return *store;
}

PersonStyleStore::PersonStyleStore(std::optional<std::filesystem::path> folder,
                                   SettingsStore& defaults, Naming naming, Clock& clock)
    : defaults_(defaults), clock_(clock) {
  life_->store = this;
  // The folder is made (owner-only) by the first write, not here.
  fileURL_ = (folder ? *folder : Paths::dataHome() / "Orvindle") / fileName;
  // No bytes leave an empty list and a clear flag. Bytes that do not decode also give an empty
  // list, but set the flag, so the first save moves that file away before writing.
  if (auto bytes = LocalFile::readOrSetAside(fileURL_, fileLimits(), "PersonStyles").bytes) {
    auto list = decode(*bytes);
    fileUnreadable_ = !list;
    stored_ = list.value_or(std::vector<PersonStyle>{});
  }
  // Set directly, without a signal: nobody can be connected to changed before the constructor
  // returns.
  people_ = stored_;
  if (!naming)
    naming = [&defaults](const std::string& key) -> std::optional<std::string> {
      auto destination = AppStyleGuide::destination(key, defaults);
      return destination ? std::optional(destination->name) : std::nullopt;
    };
  migrateToAppStyles(naming);
}

// Waits for queued work that is already running on this store; work that starts later finds a null
// pointer and does nothing.
PersonStyleStore::~PersonStyleStore() {
  std::lock_guard lock(life_->mutex);
  life_->store = nullptr;
}

// --- Coding ---

std::string PersonStyleStore::encode(const std::vector<PersonStyle>& styles) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& style : styles) {
    nlohmann::json samples = nlohmann::json::array();
    for (const auto& sample : style.samples)
      samples.push_back({{"text", sample.text},
                         {"source", PersonStyle::Sample::rawValue(sample.source)},
                         {"date", dateString(sample.date)}});
    list.push_back({{"id", style.id},
                    {"name", style.name},
                    {"samples", std::move(samples)},
                    {"created", dateString(style.created)}});
  }
  // Compact, with letters outside ASCII kept as UTF-8. The replace handler puts U+FFFD in place of
  // invalid UTF-8, where the default handler would throw out of save.
  return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// An empty array gives an empty list, while one bad entry gives nothing; the constructor relies on
// that difference to know whether the file must be kept.
std::optional<std::vector<PersonStyle>> PersonStyleStore::decode(std::string_view bytes) {
  auto parsed = parseJson(bytes);
  if (!parsed || !parsed->is_array())
    return std::nullopt;
  std::vector<PersonStyle> styles;
  for (const auto& entry : *parsed) {
    auto style = decodeStyle(entry);
    if (!style)
      return std::nullopt;
    styles.push_back(std::move(*style));
  }
  return styles;
}

// --- Text helpers ---

std::string PersonStyleStore::sampleKey(std::string_view text) {
  const std::string lowered = TextFolding::lowercased(text);
  std::string key;
  std::string_view rest = lowered;
  size_t offset = 0;
  bool pendingSpace = false;
  while (offset < rest.size()) {
    const size_t start = offset;
    const char32_t c = CharacterClass::decode(rest, offset);
    if (CharacterClass::isWhitespace(c)) {
      // White space is only noted here and written before the next visible character, so none is
      // left at either end: "  Hi\n\n There " becomes "hi there".
      pendingSpace = !key.empty();
      continue;
    }
    if (pendingSpace)
      key += ' ';
    pendingSpace = false;
    // Copies the character's own bytes, from start to the offset that decode moved on, so
    // multi-byte characters stay whole.
    key.append(rest.substr(start, offset - start));
  }
  return key;
}

std::string PersonStyleStore::appStyleName(std::string_view name) {
  std::string result(TextTrim::characters(name, U" \t"));
  // "Notes Web" becomes "Notes". The trimmed name cannot begin with a space, so a name that is
  // just " web" arrives here as "web", is too short to cut, and the cut never leaves an empty
  // name.
  if (result.size() >= 4) {
    std::string tail = result.substr(result.size() - 4);
    for (auto& c : tail)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    if (tail == " web")
      result.resize(result.size() - 4);
  }
  return result;
}

// --- Reading ---

std::vector<PersonStyle> PersonStyleStore::people() const {
  // Uses its own lock, so a view that reads the list does not wait for a file write made under
  // lock_.
  std::lock_guard lock(peopleLock_);
  return people_;
}

void PersonStyleStore::setPeople(std::vector<PersonStyle> people) {
  {
    // Held for the swap only; a listener that calls people() during notify would otherwise lock
    // the same mutex twice.
    std::lock_guard lock(peopleLock_);
    people_ = std::move(people);
  }
  changed.notify();
}

std::map<std::string, std::string> PersonStyleStore::appMapping() const {
  auto dictionary = defaults_.dictionary(linksKey);
  if (!dictionary || !dictionary->entries.is_object())
    return {};
  std::map<std::string, std::string> mapping;
  for (const auto& [key, value] : dictionary->entries.items()) {
    if (!value.is_string())
      return {}; // not a dictionary of strings
    mapping[key] = value.get<std::string>();
  }
  return mapping;
}

// Nothing for an unmapped key and also for a value that is no UUID. An id that is returned may
// still name a style that is gone; styleWithID tells.
std::optional<std::string> PersonStyleStore::styleIDForApp(const std::string& key) const {
  auto mapping = appMapping();
  auto it = mapping.find(key);
  if (it == mapping.end())
    return std::nullopt;
  return canonicalUUID(it->second);
}

// Searches a copy, so lock_ is held only while copying and the match can be moved out without
// touching stored_. The id may come in any form canonicalUUID accepts.
std::optional<PersonStyle> PersonStyleStore::styleWithID(const std::string& id) const {
  std::vector<PersonStyle> copy;
  {
    std::lock_guard lock(lock_);
    copy = stored_;
  }
  auto wanted = canonicalUUID(id);
  if (!wanted)
    return std::nullopt;
  for (auto& style : copy)
    if (style.id == *wanted)
      return std::move(style);
  return std::nullopt;
}

std::optional<PersonStyle>
PersonStyleStore::styleForContext(const std::optional<NoteSourceContext>& context) const {
  if (!context)
    return std::nullopt;
  const std::string key = destinationKey(context->bundleIdentifier, context->host);
  if (key.empty())
    return std::nullopt;
  // The context's own key wins; the id of the destination it belongs to is tried only when that
  // key has no entry. A key mapped to an unusable id does not fall through to the destination.
  auto destination = AppStyleGuide::destination(key, defaults_);
  auto mapping = appMapping();
  auto it = mapping.find(key);
  if (it == mapping.end() && destination)
    it = mapping.find(destination->id);
  if (it == mapping.end())
    return std::nullopt;
  auto id = canonicalUUID(it->second);
  if (!id)
    return std::nullopt;
  return styleWithID(*id);
}

// --- Changing ---

void PersonStyleStore::storeMapping(const std::map<std::string, std::string>& mapping) {
  // Replaces the whole dictionary, so callers pass the full mapping and not just their changes.
  SettingsStore::Dictionary dictionary;
  for (const auto& [key, value] : mapping)
    dictionary.entries[key] = value;
  defaults_.set(linksKey, std::move(dictionary));
}

void PersonStyleStore::setStyleForApps(const std::optional<std::string>& id,
                                       const std::vector<std::string>& keys) {
  auto mapping = appMapping();
  // An id that is no UUID is stored as given; the readers then treat that key as having no style.
  const std::optional<std::string> value = id ? canonicalUUID(*id).value_or(*id) : id;
  for (const auto& key : keys) {
    if (value)
      mapping[key] = *value;
    else
      mapping.erase(key);
  }
  storeMapping(mapping);
  // The list of styles is unchanged, so this only signals, for views to read the mapping again.
  notifyChange();
}

// Returns how many texts were accepted. An unknown id adds nothing and returns 0, though the list
// is still saved and published.
int PersonStyleStore::addSamples(const std::vector<std::string>& texts, Source source,
                                 const std::string& id) {
  int added = 0;
  std::vector<PersonStyle> list;
  {
    std::lock_guard lock(lock_);
    const auto wanted = canonicalUUID(id);
    auto style = std::find_if(stored_.begin(), stored_.end(),
                              [&](const PersonStyle& s) { return wanted && s.id == *wanted; });
    if (style != stored_.end()) {
      // Starts with the keys of the samples already held and grows with each accepted text, so
      // repeats are skipped against both: "Hi there" and "hi  THERE" add one sample.
      std::set<std::string> keys;
      for (const auto& sample : style->samples)
        keys.insert(sampleKey(sample.text));
      const WallTime now = clock_.wallNow();
      for (size_t n = 0; n < texts.size(); ++n) {
        // The key is made from the cut text, so two long texts that differ only after the limit
        // count as one.
        std::string text(Graphemes::prefix(TextTrim::whitespace(texts[n]), sampleCharacterLimit));
        if (text.empty() || !keys.insert(sampleKey(text)).second)
          continue;
        // One millisecond per position keeps a batch in order by date in memory; the file keeps
        // whole seconds, so there the order of the array carries it.
        style->samples.push_back({std::move(text), source, now + std::chrono::milliseconds(n)});
        ++added;
      }
      // Drops from the front, the oldest first: 1,490 held and 20 added make 1,510, so the first
      // 10 go.
      if (style->samples.size() > sampleLimit)
        style->samples.erase(style->samples.begin(),
                             style->samples.end() - std::ptrdiff_t(sampleLimit));
    }
    save();
    // Copied under the same lock as the save, so the published list is the one just written.
    // Publishing waits until the lock is released, because listeners may run at once and call back
    // into styleWithID.
    list = stored_;
  }
  publish(std::move(list));
  return added;
}

// A blank name becomes "Someone". Names need not be unique; the new id tells styles apart.
PersonStyle PersonStyleStore::addStyle(const std::string& name) {
  std::string trimmed(TextTrim::whitespace(name));
  PersonStyle style{
      Crypto::randomUUID(), trimmed.empty() ? "Someone" : trimmed, {}, clock_.wallNow()};
  std::vector<PersonStyle> list;
  {
    std::lock_guard lock(lock_);
    stored_.push_back(style);
    save();
    list = stored_;
  }
  publish(std::move(list));
  return style;
}

PersonStyle PersonStyleStore::findOrCreateAppStyle(const std::vector<std::string>& keys,
                                                   const std::string& name) {
  // Held from the look-up to the mapping, so two callers for one application make one style.
  std::lock_guard appLock(appStyleLock_);
  const auto mapping = appMapping();
  for (const auto& key : keys) {
    auto it = mapping.find(key);
    if (it == mapping.end())
      continue;
    // A value that is no UUID is passed over and the next key is tried.
    auto id = canonicalUUID(it->second);
    if (!id)
      continue;
    if (auto style = styleWithID(*id))
      return *style;
    break; // the first mapped key names a missing style: make a new one
  }
  // The style is stored before any key is mapped to it, so whoever follows the new mapping finds
  // it. All the keys are mapped, including those that named a missing style.
  PersonStyle style = addStyle(appStyleName(name));
  setStyleForApps(style.id, keys);
  return style;
}

// Takes the style out of the mapping before the list, so no reader is sent to a style that has
// just been erased. The publish at the end also signals the mapping change.
void PersonStyleStore::remove(const std::string& id) {
  const std::string upper = canonicalUUID(id).value_or(id);
  auto mapping = appMapping();
  std::erase_if(mapping, [&](const auto& entry) { return entry.second == upper; });
  storeMapping(mapping);
  std::vector<PersonStyle> list;
  {
    std::lock_guard lock(lock_);
    std::erase_if(stored_, [&](const PersonStyle& s) { return s.id == upper; });
    save();
    list = stored_;
  }
  publish(std::move(list));
}

// --- Saving and publishing ---

void PersonStyleStore::save() {
  // The caller holds lock_, which guards both stored_ and the flag below. The exchange clears that
  // flag, so only the first save after a failed decode moves the file aside.
  const std::string bytes = encode(stored_);
  const auto folder = fileURL_.parent_path();
  ensureOwnerOnlyFolder(folder);
  // A file that did not decode is kept aside, not overwritten.
  if (std::exchange(fileUnreadable_, false))
    moveAside(fileURL_);
  writeFileAtomically(fileURL_, bytes);
}

void PersonStyleStore::onMain(std::function<void(PersonStyleStore&)> work) {
  if (isMainExecutorThread()) {
    work(*this);
    return;
  }
  // The task holds the shared Life and not the store, so the mutex outlives the store. It is
  // locked while the work runs, which is what makes the destructor wait.
  MainExecutor::shared().post([life = life_, work = std::move(work)] {
    std::lock_guard lock(life->mutex);
    if (life->store)
      work(*life->store);
  });
}

void PersonStyleStore::publish(std::vector<PersonStyle> list) {
  onMain([list = std::move(list)](PersonStyleStore& store) mutable {
    // Gives its list away, so this work is good for one call only.
    store.setPeople(std::move(list));
  });
}

void PersonStyleStore::notifyChange() {
  onMain([](PersonStyleStore& store) { store.changed.notify(); });
}

// --- Migration ---

void PersonStyleStore::migrateToAppStyles(const Naming& naming) {
  if (defaults_.boolean(migratedKey).value_or(false))
    return;
  auto mapping = appMapping();
  // With no application mapped there is nothing to split, and the mark keeps applications mapped
  // later from being split at the next start.
  if (mapping.empty()) {
    defaults_.set(migratedKey, true);
    return;
  }
  // Keeps the file's bytes as they were before split and save change them.
  if (auto bytes = LocalFile::read(fileURL_, fileLimits()).bytes) {
    ensureOwnerOnlyFolder(fileURL_.parent_path());
    writeFileAtomically(fileURL_.parent_path() / backupFileName, *bytes);
  }
  std::vector<PersonStyle> list;
  {
    std::lock_guard lock(lock_);
    split(mapping, naming);
    save();
    list = stored_;
  }
  publish(std::move(list));
  // The file already holds the new copies when the mapping starts to name their ids. The mark
  // comes last, so a run that is interrupted earlier is tried again.
  storeMapping(mapping);
  defaults_.set(migratedKey, true);
}

// Gives each application name its own style. If one style serves keys named "Mail", "Mail Web" and
// "Chat", the names reduce to "Chat" and "Mail": the original is renamed "Chat", the first in
// order, and a copy with the same samples and a new id becomes "Mail", with both its keys
// remapped.
void PersonStyleStore::split(std::map<std::string, std::string>& mapping, const Naming& naming) {
  // The mapping's keys in ascending order, grouped by the style they name.
  std::map<std::string, std::vector<std::string>> groups;
  for (const auto& [key, value] : mapping)
    groups[value].push_back(key);
  for (const auto& [value, keys] : groups) {
    auto found = std::find_if(stored_.begin(), stored_.end(),
                              [&value = value](const PersonStyle& s) { return s.id == value; });
    // Keys that name a missing style stay as they are.
    if (found == stored_.end())
      continue;
    std::map<std::string, std::vector<std::string>> byName;
    for (const auto& key : keys) {
      auto name = naming ? naming(key) : std::nullopt;
      byName[appStyleName(name.value_or(key))].push_back(key);
    }
    // Copied before the rename, and because the push_back below can invalidate the iterator.
    const PersonStyle original = *found;
    found->name = byName.begin()->first;
    for (auto it = std::next(byName.begin()); it != byName.end(); ++it) {
      PersonStyle copy = original;
      copy.id = Crypto::randomUUID();
      copy.name = it->first;
      for (const auto& key : it->second)
        mapping[key] = copy.id;
      stored_.push_back(std::move(copy)); // may move `found`; it is not used again
    }
  }
}

} // namespace orv
