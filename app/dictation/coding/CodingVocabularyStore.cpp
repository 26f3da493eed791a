/*
 * Keeps a decaying tally of identifiers in memory and mirrors it to a JSON file. Whichever of
 * record, top or the background load comes first reads the file, and the core's mutex guards the
 * tally from then on. record updates and prunes it and arms a delayed save; the timer passes that
 * save to the serial queue, which copies the entries under the lock and writes them after
 * releasing it. flush replaces the delay with an immediate save and waits for the queue.
 */
#include "app/dictation/coding/CodingVocabularyStore.h"

#include "base/AtomicFile.h"
#include "base/LocalFile.h"
#include "base/Paths.h"
#include "base/StrictJson.h"
#include "base/UnicodeText.h"
#include "common/MeetingDateCoding.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

namespace orv {

namespace {

constexpr double vocabularyHalfLifeDays = 14;
// With the 14-day half-life, one hit falls to this limit after 28 days (2^-2) and two hits after
// 42.
constexpr double vocabularyMinimumScore = 0.25;
constexpr double vocabularyScoreTie = 1e-9;
constexpr auto vocabularySaveDelay = std::chrono::seconds(5);

// One entry of the file: "identifier", "hits" and "lastSeen" (whole-second UTC text), all
// required.
struct VocabularyFileEntry {
  static constexpr std::string_view jsonTypeName = "Entry";
  CodingVocabularyStore::Entry entry;

  static VocabularyFileEntry decode(const JsonReader& r) {
    return {{r.required<std::string>("identifier"), r.required<int64_t>("hits"),
             MeetingDateCoding::required(r, "lastSeen")}};
  }
  void encode(JsonWriter& w) const {
    w.put("identifier", entry.identifier);
    w.put("hits", entry.hits);
    MeetingDateCoding::put(w, "lastSeen", entry.lastSeen);
  }
};

} // namespace

namespace {
// Set only when shared() builds the store, so flushShared can tell whether there is one without
// creating it.
std::atomic<CodingVocabularyStore*> sharedVocabularyStore{nullptr};
} // namespace

CodingVocabularyStore& CodingVocabularyStore::shared() {
  static CodingVocabularyStore* instance = [] {
    // The store is never deleted, so its destructor does not run at exit; a pending save reaches
    // the disk early only through flushShared.
    auto* store = new CodingVocabularyStore(defaultFileURL(), Clock::system());
    store->loadInBackground();
    sharedVocabularyStore = store;
    return store;
  }();
  return *instance;
}

void CodingVocabularyStore::flushShared() {
  if (auto* store = sharedVocabularyStore.load())
    store->flush();
}

std::filesystem::path CodingVocabularyStore::defaultFileURL() {
  return Paths::dataHome() / "Orvindle" / "coding-vocabulary.json";
}

// timer_ may refer to saveQueue_, which therefore has to stay declared before it. The clock is
// held by reference and must outlive the store.
CodingVocabularyStore::CodingVocabularyStore(std::filesystem::path fileURL, Clock& clock,
                                             Executor* timer)
    : fileURL_(std::move(fileURL)), now_(clock), saveQueue_("org.orvindle.codingvocabularystore"),
      timer_(timer ? *timer : saveQueue_) {}

// Cancels the pending save rather than writing it, so changes that must survive need a flush
// first.
CodingVocabularyStore::~CodingVocabularyStore() {
  std::lock_guard lock(core_->lock);
  if (core_->saveWorkItem)
    core_->saveWorkItem->cancel();
}

double CodingVocabularyStore::score(const Entry& entry, WallTime now) {
  // A lastSeen in the future, as after the clock is set back, counts as age 0; otherwise the
  // exponent would turn positive and inflate the score.
  double age = std::max(0.0, std::chrono::duration<double>(now - entry.lastSeen).count());
  return double(entry.hits) * std::exp2(-(age / 86400.0) / vocabularyHalfLifeDays);
}

bool CodingVocabularyStore::ranksBefore(const Entry& a, const Entry& b, WallTime now) {
  double sa = score(a, now), sb = score(b, now);
  // Two hits aged about 14 days score about 1, level with one fresh hit; within the tolerance the
  // more recent entry goes first.
  if (std::abs(sa - sb) > vocabularyScoreTie)
    return sa > sb;
  if (a.lastSeen != b.lastSeen)
    return a.lastSeen > b.lastSeen;
  return a.identifier < b.identifier; // UTF-8 byte order is code point order
}

void CodingVocabularyStore::loadInBackground() {
  std::weak_ptr<Core> weak = core_;
  saveQueue_.post([this, weak] {
    if (auto core = weak.lock()) {
      std::lock_guard lock(core->lock);
      loadIfNeeded();
    }
  });
}

// Takes no lock itself because its callers hold it, and the mutex is not recursive.
void CodingVocabularyStore::loadIfNeeded() {
  Core& c = *core_;
  if (c.isLoaded)
    return;
  c.isLoaded = true; // a failed load is not retried
  c.entries.clear();
  LocalFile::Limits limits;
  limits.maxBytes = 8u << 20;
  limits.maxTreeCost = 64u << 20;
  auto bytes = LocalFile::readOrSetAside(fileURL_, limits, "CodingVocabulary").bytes;
  if (!bytes)
    return;
  auto decoded = decodeJson<std::vector<VocabularyFileEntry>>(*bytes);
  if (!decoded) {
    // Only a flag is set here. The file is moved when the first save comes, so a run that changes
    // nothing leaves it in place.
    c.undecodable = true;
    return;
  }
  for (auto& e : *decoded)
    c.entries.insert_or_assign(e.entry.identifier, e.entry); // the later object wins
}

void CodingVocabularyStore::record(const std::vector<std::string>& identifiers) {
  if (identifiers.empty())
    return;
  std::lock_guard lock(core_->lock);
  loadIfNeeded();
  const WallTime now = now_.wallNow();
  std::unordered_set<std::string> handled;
  bool counted = false;
  for (const auto& raw : identifiers) {
    std::string identifier = UnicodeText::trimmedWhitespaceAndNewlines(raw);
    size_t length = UnicodeText::graphemeCount(identifier);
    // Length is measured after trimming and in graphemes. The insert comes last, so only
    // identifiers of a valid length are remembered as handled.
    if (length < 3 || length > 50 || !handled.insert(identifier).second)
      continue;
    auto [it, inserted] = core_->entries.try_emplace(identifier, Entry{identifier, 1, now});
    if (!inserted) {
      ++it->second.hits;
      it->second.lastSeen = now;
    }
    counted = true;
  }
  if (!counted)
    return;
  // Besides a new 401st entry, this also cuts down a file that was loaded with more than the
  // capacity. The identifier just recorded can itself be the one dropped.
  if (core_->entries.size() > capacity)
    prune(now);
  scheduleSave();
}

void CodingVocabularyStore::prune(WallTime now) {
  std::vector<Entry> all;
  all.reserve(core_->entries.size());
  // Leaves moved-from entries in the map, which is cleared and refilled below before the lock is
  // released.
  for (auto& [_, e] : core_->entries)
    all.push_back(std::move(e));
  std::stable_sort(all.begin(), all.end(), // merge-based: safe with the tolerant ranking
                   [now](const Entry& a, const Entry& b) { return ranksBefore(a, b, now); });
  if (all.size() > capacity)
    all.resize(capacity);
  core_->entries.clear();
  for (auto& e : all)
    core_->entries.emplace(e.identifier, std::move(e));
}

std::vector<std::string> CodingVocabularyStore::top(int64_t n) {
  if (n < 1)
    return {};
  std::lock_guard lock(core_->lock);
  loadIfNeeded();
  const WallTime now = now_.wallNow();
  // The pointers into the map stay valid because the lock is held until the identifiers are copied
  // out.
  std::vector<const Entry*> eligible;
  for (const auto& [_, e] : core_->entries)
    if (score(e, now) >= vocabularyMinimumScore)
      eligible.push_back(&e);
  std::stable_sort(eligible.begin(), eligible.end(),
                   [now](const Entry* a, const Entry* b) { return ranksBefore(*a, *b, now); });
  std::vector<std::string> out;
  for (size_t i = 0; i < eligible.size() && int64_t(i) < n; ++i)
    out.push_back(eligible[i]->identifier);
  return out;
}

void CodingVocabularyStore::scheduleSave() {
  Core& c = *core_;
  // Cancelling the earlier item restarts the delay: changes at 0, 2 and 4 s lead to one write at 9
  // s.
  if (c.saveWorkItem)
    c.saveWorkItem->cancel();
  // The work item hops to the save queue, copies the entries under the lock and writes them.
  std::weak_ptr<Core> weak = core_;
  // Created before the timer is armed so that the callback can hold the handle of its own work
  // item and see whether it was cancelled.
  auto handle = std::make_shared<Cancellable>();
  *handle = timer_.postAfter(vocabularySaveDelay, [this, weak, handle] {
    if (handle->isCancelled() || weak.expired())
      return;
    saveQueue_.post([this, weak, handle] {
      // Checked again because a cancel can arrive while this task waits in the queue.
      if (!handle->isCancelled() && !weak.expired())
        saveNow(handle.get());
    });
  });
  c.saveWorkItem = *handle;
}

void CodingVocabularyStore::saveNow(const Cancellable* item) {
  std::vector<Entry> copy;
  bool moveAsideFirst;
  {
    std::lock_guard lock(core_->lock);
    // This check is the deciding one: the store cancels items while holding the same lock, so a
    // superseded item cannot slip past it.
    if (item && item->isCancelled())
      return;
    if (item)
      core_->saveWorkItem.reset(); // a later change would have cancelled this item
    for (const auto& [_, e] : core_->entries)
      copy.push_back(e);
    // Read and cleared in one locked step, so only the first save after a failed decode moves the
    // old file aside.
    moveAsideFirst = core_->undecodable;
    core_->undecodable = false;
  }
  write(std::move(copy), moveAsideFirst);
}

void CodingVocabularyStore::write(std::vector<Entry> entries, bool moveAsideFirst) {
  std::vector<VocabularyFileEntry> file;
  file.reserve(entries.size());
  for (auto& e : entries)
    file.push_back({std::move(e)});
  auto text = encodeJson(file);
  if (!text)
    return;
  ensureOwnerOnlyFolder(fileURL_.parent_path()); // a failure shows in the write below
  // Has to come before the write, which would otherwise replace the unreadable file and lose its
  // contents.
  if (moveAsideFirst && std::filesystem::exists(fileURL_))
    moveAside(fileURL_);
  writeFileAtomically(fileURL_, *text.text); // a failure waits for the next change
}

void CodingVocabularyStore::flush() {
  bool pending;
  {
    std::lock_guard lock(core_->lock);
    pending = core_->saveWorkItem.has_value();
    if (pending) {
      core_->saveWorkItem->cancel();
      core_->saveWorkItem.reset();
    }
  }
  // Posted after the lock is released, since saveNow takes it on the queue while this thread
  // waits.
  if (pending)
    saveQueue_.post([this] { saveNow(nullptr); });
  // Waits even when nothing was pending, because a save whose item is already reset may still be
  // writing.
  waitForSaveQueue();
}

void CodingVocabularyStore::waitForSaveQueue() {
  saveQueue_.sync();
}

} // namespace orv
