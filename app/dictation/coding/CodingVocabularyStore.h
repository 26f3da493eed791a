#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "base/SerialQueue.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The code identifiers the user's coding windows have shown, counted per harvest and ranked by
// how often and how recently they were seen (a hit's weight halves every 14 days). Kept in
// "coding-vocabulary.json"; the file is read once per run and written on the store's own queue
// 5 s after the last change. record and top run on the main thread.
class CodingVocabularyStore {
public:
  struct Entry {
    std::string identifier; // as seen, trimmed; also its key (exact, case-sensitive)
    int64_t hits = 1;
    WallTime lastSeen;
    bool operator==(const Entry&) const = default;
  };

  static constexpr size_t capacity = 400;

  // The process-wide store on the default file and the system clock; its first use queues the
  // file's load on the save queue.
  static CodingVocabularyStore& shared();
  // Flushes the shared store when one was made (an orderly quit); makes none.
  static void flushShared();
  // "Orvindle/coding-vocabulary.json" in the XDG data folder.
  static std::filesystem::path defaultFileURL();

  // `timer` runs the delay of a save (default: the save queue on the real clock); a test passes
  // its ManualClock as both clock and timer.
  CodingVocabularyStore(std::filesystem::path fileURL, Clock& clock, Executor* timer = nullptr);
  ~CodingVocabularyStore();
  CodingVocabularyStore(const CodingVocabularyStore&) = delete;
  CodingVocabularyStore& operator=(const CodingVocabularyStore&) = delete;

  // Counts one harvest: each identifier once, trimmed, 3 to 50 characters.
  void record(const std::vector<std::string>& identifiers);
  // At most `n` identifiers scoring at least 0.25, best first.
  std::vector<std::string> top(int64_t n);
  // Queues the file's load on the save queue.
  void loadInBackground();
  // Writes a pending save now and waits for it (an orderly quit).
  void flush();
  // Waits until every load and write queued so far is done.
  void waitForSaveQueue();

  // hits x 2^(-age in days / 14), a negative age counting as 0.
  static double score(const Entry& entry, WallTime now);
  // The ranking, best first: higher score (by more than 1e-9), later lastSeen, identifier.
  static bool ranksBefore(const Entry& a, const Entry& b, WallTime now);

private:
  struct Core {
    std::mutex lock;
    std::map<std::string, Entry> entries;
    bool isLoaded = false;
    bool undecodable = false; // the file read could not be decoded: moved aside before a save
    std::optional<Cancellable> saveWorkItem;
  };

  void loadIfNeeded();                                         // lock held
  void prune(WallTime now);                                    // lock held
  void scheduleSave();                                         // lock held
  void write(std::vector<Entry> entries, bool moveAsideFirst); // on the save queue
  void saveNow(const Cancellable* item); // item: the work item that runs it, if any

  std::filesystem::path fileURL_;
  Clock& now_;
  std::shared_ptr<Core> core_ = std::make_shared<Core>();
  SerialQueue saveQueue_;
  Executor& timer_;
};

} // namespace orv
