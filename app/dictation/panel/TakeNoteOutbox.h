#pragma once

#include "app/backend/APIClient.h"
#include "app/backend/NoteSourceContext.h"
#include "app/dictation/panel/TakeNoteWaitReason.h"
#include "app/notes/NotesCacheManager.h"
#include "base/Executor.h"
#include "base/NotificationCenter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The take notes the backend has not taken yet, per user, oldest first: kept in one file sealed
// like the notes cache (so a quit or a crash loses none), and sent one at a time in that order.
// Each carries a key of its own in "Idempotency-Key", so a try whose answer was lost does not
// make a second note when it is sent again. A sent note's source and audio go to the cache,
// then "notesDidChange" is posted. Main thread only; must outlive the sends it started.
class TakeNoteOutbox {
public:
  struct Environment {
    APIClient& api;
    NotesCacheManager& cache;
    NotificationCenter& notifications;
    Executor& main;
  };

  struct Entry {
    std::string key; // the idempotency key, made once for the take
    int64_t userId = 0;
    std::string request; // the encoded CreateNoteRequest
    std::optional<NoteSourceContext> source;
    std::string audio;
    std::optional<TakeNoteWaitReason> reason; // of its last try; none before the first
  };

  using Failed = std::function<void(const TakeNoteWaitReason&)>;

  explicit TakeNoteOutbox(Environment environment);
  ~TakeNoteOutbox();
  TakeNoteOutbox(const TakeNoteOutbox&) = delete;
  TakeNoteOutbox& operator=(const TakeNoteOutbox&) = delete;

  // Keeps the note behind the user's waiting ones. `failed` is told once, when a try of the
  // user's notes ends with this one still waiting. False when the file could not be written
  // (the note then waits in memory only).
  bool add(Entry entry, Failed failed = {});
  // Sends the user's waiting notes, oldest first, until one fails; nothing when none waits. A
  // call while a send runs makes that send go on to the notes added meanwhile.
  void send(int64_t userId);

  size_t count(int64_t userId);
  // Why the oldest waiting note waits; none when none waits or it was not tried yet.
  std::optional<TakeNoteWaitReason> reason(int64_t userId);
  // The notes list's line: how many wait and why; none when none waits.
  std::optional<std::string> summary(int64_t userId);

  // Runs on the main executor after the user's waiting notes change.
  int observe(std::function<void()> observer);
  void stopObserving(int token);

private:
  std::vector<Entry>& entries(int64_t userId);
  bool persist(int64_t userId);
  void sendHead(int64_t userId);
  void sent(int64_t userId, const std::string& key, int64_t noteId);
  void failed(int64_t userId, const std::string& key, const TakeNoteWaitReason& reason);
  void changed();

  Environment env_;
  std::map<int64_t, std::vector<Entry>> entries_;
  std::map<std::string, Failed> watchers_;
  std::map<int64_t, bool> sending_;
  std::map<int, std::function<void()>> observers_;
  int nextToken_ = 1;
  std::shared_ptr<TakeNoteOutbox*> self_;
};

} // namespace orv
