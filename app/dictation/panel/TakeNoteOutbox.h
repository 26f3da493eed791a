#pragma once

#include "app/backend/APIClient.h"
#include "app/backend/NoteSourceContext.h"
#include "app/dictation/panel/SetAsideTakeNote.h"
#include "app/dictation/panel/TakeNoteWaitReason.h"
#include "app/notes/NotesCacheManager.h"
#include "base/Executor.h"
#include "base/NotificationCenter.h"
#include "base/OwnerToken.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The take notes the backend has not taken yet, per account of the client's server, oldest
// first: each kept in files of its own sealed like the notes cache (so a quit or a crash loses
// none, and no size of the whole is ever read at once), and sent one at a time in that order,
// only to that server. Each carries a key of its own in "Idempotency-Key", so a try whose answer
// was lost does not make a second note when it is sent again. A sent note's files stay until
// the cache holds its source and audio; then "notesDidChange" is posted.
//
// While notes wait it tries again by itself, at growing intervals, and at once when the backend
// answers any other call. A note the backend refuses for good is set aside (kept, listed, tried
// again only when asked) and the notes behind it go on. An account's notes are read from disk
// off the main thread at their first use. Main thread only.
class TakeNoteOutbox {
public:
  struct Environment {
    APIClient& api;
    NotesCacheManager& cache;
    NotificationCenter& notifications;
    Executor& main;
    // Whose notes the outbox may send by itself: the signed-in user, whose token the client
    // sends. None: only send() sends.
    std::function<std::optional<int64_t>()> signedInUser = {};
    // The delays between tries; none: `main`.
    Executor* timers = nullptr;
  };

  // The notes of `userId` on the client's server.
  struct Entry {
    std::string key; // the idempotency key, made once for the take
    int64_t userId = 0;
    std::string request; // the encoded CreateNoteRequest
    std::optional<NoteSourceContext> source;
    std::string audio;
    std::optional<TakeNoteWaitReason> reason; // of its last try; none before the first
  };

  using Failed = std::function<void(const TakeNoteWaitReason&)>;

  // While the backend answers with a failure (it is there but busy or failing): each wait
  // longer than the last, never longer than the longest.
  static constexpr double firstRetryDelay = 5;
  static constexpr double longestRetryDelay = 45;
  // While nothing comes back from the backend (stopped, restarting, the network gone): a try
  // costs it nothing, and the notes go within seconds of its return, however long it was away.
  static constexpr double awayRetryDelay = 5;
  // While the keyring is locked: a try is a local read that fails at once, and the notes go
  // within seconds of the unlock, however long it was locked.
  static constexpr double keyringRetryDelay = 5;

  // The outboxes of the earlier form, named by the account alone, are left where they are until
  // the user sends them (sendEarlier).
  explicit TakeNoteOutbox(Environment environment);
  ~TakeNoteOutbox();
  TakeNoteOutbox(const TakeNoteOutbox&) = delete;
  TakeNoteOutbox& operator=(const TakeNoteOutbox&) = delete;

  // Keeps the note behind the user's waiting ones. `failed` is told once, when a try of the
  // user's notes ends with this one still waiting or set aside. False when its files could not
  // be written (the note then waits in memory, and its files are written at the next try).
  bool add(Entry entry, Failed failed = {});
  // Sends the user's waiting notes, oldest first, until one fails; nothing when none waits. A
  // call while a send runs makes that send go on to the notes added meanwhile; one while the
  // outbox is read sends each note as soon as it and the notes before it were read.
  void send(int64_t userId);
  // send() for the signed-in user, when there is one.
  void resume();
  // "Try again" on a set-aside note: it waits again, in its place, and is sent.
  void retry(int64_t userId, const std::string& key);

  // The notes that wait to be sent (set-aside ones not counted; nor those still being read).
  size_t count(int64_t userId);
  // Why the oldest waiting note waits; none when none waits or it was not tried yet.
  std::optional<TakeNoteWaitReason> reason(int64_t userId);
  // The notes list's line: how many wait, what sends them and why they wait; none when none
  // waits.
  std::optional<std::string> summary(int64_t userId);
  // The notes the backend refused, oldest first, as decoded once off the main thread; the list
  // stays as it is until a note is set aside or tried again, and while the outbox is being read
  // (it is told once, when all of it was read).
  const std::vector<SetAsideTakeNote>& setAside(int64_t userId);
  // The notes an earlier version left for the user, named by the account alone (no server is
  // known for them): never sent by themselves. "N dictations from an earlier version wait";
  // none when none does.
  std::optional<std::string> earlierSummary(int64_t userId);
  // Its button: "Send to <host:port>".
  std::string sendEarlierLabel() const;
  // The user's press: the earlier notes wait behind the user's own for this server, and go.
  void sendEarlier(int64_t userId);
  // Keeps a take's audio for the next start, where it is offered like a kept recording; false
  // when it cannot be kept.
  using KeepForNextStart = std::function<bool(const std::string& audio, int64_t userId)>;
  // At quit: the notes not sent yet whose files could not be written (the notes cache's key
  // could not be read, a locked keyring) would go with the process; their audio is kept for the
  // next start instead. How many were kept.
  size_t keepUnwrittenForQuit(const KeepForNextStart& keep);
  // The server the outbox sends to, in BackendAddress's one form.
  const std::string& server() const { return server_; }
  // Where the user's notes are kept.
  std::filesystem::path folder(int64_t userId);

  // Runs on the main executor after the user's waiting notes change.
  int observe(std::function<void()> observer);
  void stopObserving(int token);

private:
  // One note as kept in memory: all but its audio, which stays in its file.
  struct Held {
    uint64_t number = 0; // its place: the files' name
    std::string key;
    std::string request;
    std::optional<NoteSourceContext> source;
    std::optional<TakeNoteWaitReason> reason;
    bool refused = false;
    std::optional<int64_t> noteId;        // the backend has it; the files wait for the cache
    bool stored = false;                  // its files are written
    std::optional<std::string> audio;     // while its files could not be written
    bool finishing = false;               // its audio is being saved to the cache
    std::optional<SetAsideTakeNote> view; // a refused note as listed
  };
  struct Loaded {
    std::vector<Held> notes;
    std::vector<uint64_t> unread; // left for when the key can be read
  };
  struct Queue {
    std::vector<Held> notes;
    uint64_t nextNumber = 1;
    // The first note of each part still being read, in the order they are read: no note from
    // the first of them on is sent before it was read.
    std::deque<uint64_t> reading;
    bool loading() const { return !reading.empty(); }
    bool sendWhenLoaded = false; // a send goes on with each part read
    std::vector<uint64_t> unread;
    bool sending = false;
    double delay = 0; // of the next wait before a try again; 0: none failed yet
    Cancellable retryTimer;
    bool timerSet = false;
    std::vector<SetAsideTakeNote> aside; // what setAside() lists
    bool asideChanged = true;
    size_t earlier = 0; // notes of an earlier version's outbox, as last counted
  };

  Queue& queue(int64_t userId);
  void load(int64_t userId, Queue& queue, std::vector<uint64_t> numbers);
  static Loaded read(NotesCacheManager& cache, const std::filesystem::path& folder,
                     const std::string& server, int64_t userId,
                     const std::vector<uint64_t>& numbers);
  // One note's file; none when it is not a note (or, with `foreign`, not one of this server
  // and account).
  static std::optional<Held> decodeNote(std::string_view text, const std::string& server,
                                        int64_t userId, bool& foreign);
  void loaded(int64_t userId, Loaded loaded);
  void migrate(int64_t userId, Queue& queue);
  void countEarlier(int64_t userId);
  std::filesystem::path noteFile(int64_t userId, uint64_t number, bool audio);
  bool store(int64_t userId, Held& held);
  bool persist(int64_t userId, const Held& held);
  bool writeNote(int64_t userId, const Held& held);
  bool writeAudio(int64_t userId, uint64_t number, const std::string& audio);
  void removeFiles(int64_t userId, uint64_t number);
  Held* find(Queue& queue, const std::string& key);
  Held* head(Queue& queue);
  void sendLoaded(int64_t userId);
  void sendHead(int64_t userId);
  void sent(int64_t userId, const std::string& key, int64_t noteId);
  void failed(int64_t userId, const std::string& key, const TakeNoteWaitReason& reason,
              std::optional<SetAsideTakeNote> view);
  void finishDelivered(int64_t userId);
  // False when the cache cannot take it now (a try again is set).
  bool finish(int64_t userId, Held& held);
  void finished(int64_t userId, const std::string& key, bool saved);
  // `steady`: the wait when what is waited for is the keyring (the session token or the cache
  // key) or a backend that is not there at all: the tries keep that one short pace rather than
  // growing, and the growing pace starts again after it.
  void scheduleRetry(int64_t userId, Queue& queue, std::optional<double> steady = std::nullopt);
  void retryNow(int64_t userId);
  void answered(const APIClient::Answer& answer);
  void changed();

  Environment env_;
  std::string server_;
  std::map<int64_t, Queue> queues_;
  std::map<std::string, Failed> watchers_;
  std::map<int, std::function<void()>> observers_;
  int nextToken_ = 1;
  int answersToken_ = 0;
  OwnerToken<TakeNoteOutbox> life_{this}; // last: ends first
};

} // namespace orv
