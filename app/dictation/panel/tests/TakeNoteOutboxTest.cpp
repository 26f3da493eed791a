#include "app/dictation/panel/TakeNoteOutbox.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/tests/APIClientSupport.h"
#include "app/dictation/panel/TakeNoteSaver.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "base/AtomicFile.h"
#include "base/Crypto.h"
#include "base/ManualClock.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/SqliteShell.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::RecordingServer;
using test::sqliteShell;

const char* kOutboxNoteCreated = R"({"message":"ok","note":{"id":77,"user_id":5,"title":"t",)"
                                 R"("transcript":"x","created_at":"2026-12-17T09:00:00Z"}})";

std::string requestSaying(const std::string& said) {
  return nlohmann::json{{"transcript", said}, {"title", said}, {"platform", "linux"}}.dump();
}

// The delays on a manual clock, counting those still to come (neither run nor cancelled).
class LiveTimers final : public Executor {
public:
  void post(Task task) override { clock.post(std::move(task)); }
  Cancellable postAfter(Duration delay, Task task) override {
    auto ran = std::make_shared<std::atomic<bool>>(false);
    Cancellable handle = clock.postAfter(delay, [ran, task = std::move(task)] {
      ran->store(true);
      task();
    });
    std::lock_guard lock(mutex);
    handed.emplace_back(handle, ran);
    return handle;
  }
  size_t pendingTimers() {
    std::lock_guard lock(mutex);
    return std::count_if(handed.begin(), handed.end(),
                         [](const auto& h) { return !h.first.isCancelled() && !*h.second; });
  }
  size_t handedCount() {
    std::lock_guard lock(mutex);
    return handed.size();
  }
  void advanceSeconds(double s) { clock.advanceSeconds(s); }

  ManualClock clock;
  std::mutex mutex;
  std::vector<std::pair<Cancellable, std::shared_ptr<std::atomic<bool>>>> handed;
};

// The outbox over a real cache folder, a real client and a main queue of its own; its delays
// run on a manual clock the test moves.
class TakeNoteOutboxTest : public test::BackendTest {
protected:
  void SetUp() override {
    BackendTest::SetUp();
    cache = std::make_unique<NotesCacheManager>(folder.path() / "OrvindleMac", cacheKey);
    outbox = makeOutbox(*client);
  }
  void TearDown() override {
    saver.reset();
    onMain([&] { outbox.reset(); });
    BackendTest::TearDown();
  }

  std::unique_ptr<TakeNoteOutbox> makeOutbox(APIClient& api) {
    return std::make_unique<TakeNoteOutbox>(TakeNoteOutbox::Environment{
        api, *cache, notifications, main,
        [this]() -> std::optional<int64_t> { return signedIn.load(); }, &timers});
  }
  // The outbox between tries: it waits for its next one.
  bool waitingForTimer() {
    return until([&] { return timers.pendingTimers() == 1; });
  }
  void add(const std::string& key, const std::string& said, int64_t user = 5) {
    onMain([&] {
      outbox->add({key, user, requestSaying(said), std::nullopt, "AUDIO of " + said, std::nullopt});
      outbox->send(user);
    });
  }

  // A verified account on the real orvindle-server at `port` (its database `db`), signed in
  // here, with the outbox sending to that server; 0 when the sign-up failed.
  int64_t signUpOnRealBackend(int port, const fs::path& db, const std::string& email,
                              const std::string& name) {
    realApi = makeClient("http://127.0.0.1:" + std::to_string(port) + "/functions/v1/orvindle-api");
    auto signedUp = await<AuthResponse>([&](auto done) {
      realApi->post<AuthResponse>("/api/auth/signup", SignupRequest{email, "Passw0rd", name, true},
                                  done, false);
    });
    EXPECT_TRUE(signedUp.ok()) << APIClient::describe(signedUp.error());
    if (!signedUp.ok())
      return 0;
    keychain.save(signedUp.value().token, KeychainManager::tokenKey);
    EXPECT_EQ(sqliteShell(db, "UPDATE users SET email_verified = 1"), "");
    signedIn = signedUp.value().user.id;
    onMain([&] { outbox = makeOutbox(*realApi); });
    return signedUp.value().user.id;
  }

  test::TempFolder folder;
  SecretStoreCacheKey cacheKey{store, "com.orvindle.test.cache", "notesCacheEncryptionKey"};
  std::unique_ptr<NotesCacheManager> cache;
  NotificationCenter notifications{main};
  LiveTimers timers;
  std::atomic<int64_t> signedIn{5};
  std::unique_ptr<APIClient> realApi; // a real orvindle-server's client; outlives the outbox
  std::unique_ptr<TakeNoteOutbox> outbox;
  std::unique_ptr<TakeNoteSaver> saver;
};

// While the backend fails the outbox tries again by itself, each wait longer up to its longest;
// any answer the backend gives another call sends at once; a refused session waits for a call
// that the backend took with the token; another user's notes are never sent by its tries.
TEST_F(TakeNoteOutboxTest, ItTriesAgainByItselfAndAtOnceWhenTheBackendAnswers) {
  std::atomic<int> postStatus{503};
  server.script([&](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
    if (r.method != "POST")
      return r.target.ends_with("/ok")
                 ? RecordingServer::Reply{200, R"({"message":"ok"})"}
                 : RecordingServer::Reply{404, R"({"error":"no such thing"})"};
    const int status = postStatus;
    return {status, status == 201 ? kOutboxNoteCreated : R"({"error":"not now"})"};
  });
  add("key-1", "first");
  ASSERT_TRUE(waitingForTimer());
  ASSERT_EQ(server.count(), 1u);
  size_t tries = 1;
  for (double delay : {5.0, 10.0, 20.0, 40.0, 45.0, 45.0}) {
    SCOPED_TRACE(delay);
    timers.advanceSeconds(delay - 0.5);
    EXPECT_EQ(timers.pendingTimers(), 1u) << "not yet";
    timers.advanceSeconds(0.5);
    ASSERT_TRUE(server.waitFor(++tries));
    ASSERT_TRUE(waitingForTimer());
  }
  EXPECT_EQ(onMain([&] { return outbox->summary(5); }),
            "1 dictation waits to be saved to Notes. It is sent by itself when the server answers "
            "again. Last try: " +
                NetworkError::serverError(503).description());

  // Another call answered, even with a 404: the note goes now, without its timer.
  postStatus = 201;
  auto other = await<MessageResponse>(
      [&](auto done) { client->get<MessageResponse>("/api/elsewhere", done); });
  EXPECT_FALSE(other.ok());
  ASSERT_TRUE(until([&] { return outbox->count(5) == 0; }));
  EXPECT_EQ(keysSent().size(), tries + 1);
  EXPECT_EQ(timers.pendingTimers(), 0u);

  // A refused session: no timer, and a 404 elsewhere is not enough; a call taken with the
  // token is.
  postStatus = 401;
  add("key-2", "second");
  ASSERT_TRUE(until([&] { return outbox->reason(5).has_value(); }));
  EXPECT_EQ(timers.pendingTimers(), 0u);
  EXPECT_NE(onMain([&] { return *outbox->summary(5); }).find("once you are signed in again"),
            std::string::npos);
  const size_t before = keysSent().size();
  postStatus = 201;
  EXPECT_FALSE(await<MessageResponse>([&](auto done) {
                 client->get<MessageResponse>("/api/elsewhere", done);
               }).ok());
  onMain([] { return 0; }); // the answer's turn on the main queue has passed
  EXPECT_EQ(keysSent().size(), before);
  EXPECT_TRUE(await<MessageResponse>([&](auto done) {
                client->get<MessageResponse>("/api/ok", done);
              }).ok());
  ASSERT_TRUE(until([&] { return outbox->count(5) == 0; }));
  EXPECT_EQ(keysSent().back(), "key-2");

  // Another user signed in meanwhile: user 5's note is not sent with their token.
  postStatus = 503;
  add("key-3", "third");
  ASSERT_TRUE(waitingForTimer());
  signedIn = 6;
  const size_t sentBefore = server.count();
  timers.advanceSeconds(TakeNoteOutbox::longestRetryDelay);
  EXPECT_TRUE(await<MessageResponse>([&](auto done) {
                client->get<MessageResponse>("/api/ok", done);
              }).ok());
  onMain([] { return 0; });
  EXPECT_EQ(server.count(), sentBefore + 1) << "only the GET";
  EXPECT_EQ(onMain([&] { return outbox->count(5); }), 1u);
}

// orvindle-server stops and starts again while the application runs and nobody presses
// anything: while it is away the tries keep a short pace, however long it is away, so the take's
// note reaches its notes table within seconds of its return, once.
TEST_F(TakeNoteOutboxTest, ANoteReachesARestartedBackendByItselfWithinSecondsOfItsReturn) {
  test::TempFolder data;
  const fs::path db = data.path() / "db.sqlite3";
  auto arguments = [&](int port) {
    return std::vector<std::string>{
        "--port", std::to_string(port), "--db", db.string(), "--argon2-ops",
        "1",      "--argon2-mem",       "8192"};
  };
  auto backend = std::make_unique<test::ServerProcess>(arguments(0), data.path());
  auto port = backend->waitForPort();
  ASSERT_TRUE(port) << backend->output();
  const int64_t userId = signUpOnRealBackend(*port, db, "cy@example.com", "Cy");
  ASSERT_NE(userId, 0);

  backend.reset(); // stopped
  onMain([&] {
    outbox->add({"restart-key", userId, requestSaying("said while it was away"), std::nullopt,
                 "AUDIO", std::nullopt});
    outbox->send(userId);
  });
  ASSERT_TRUE(waitingForTimer());
  // Away for 40 s: each wait is as short as the first.
  for (int tries = 0; tries < 8; ++tries) {
    const size_t before = timers.handedCount();
    timers.advanceSeconds(TakeNoteOutbox::awayRetryDelay - 0.5);
    EXPECT_EQ(timers.handedCount(), before) << "not yet";
    timers.advanceSeconds(0.5);
    ASSERT_TRUE(until([&] { return timers.handedCount() == before + 1; })) << "try " << tries;
    ASSERT_TRUE(waitingForTimer());
  }
  backend = std::make_unique<test::ServerProcess>(arguments(*port), data.path());
  ASSERT_EQ(backend->waitForPort(), port) << backend->output();
  auto table = [&] { return sqliteShell(db, "SELECT transcript FROM notes"); };
  double waited = 0;
  while (table().empty() && waited < 60) {
    timers.advanceSeconds(1);
    waited += 1;
    until([&] { return timers.pendingTimers() == 1 || outbox->count(userId) == 0; });
  }
  EXPECT_LE(waited, TakeNoteOutbox::awayRetryDelay);
  ASSERT_TRUE(until([&] { return outbox->count(userId) == 0; }));
  timers.advanceSeconds(120); // nothing more goes
  onMain([] { return 0; });
  EXPECT_EQ(table(), "said while it was away\n");
  EXPECT_EQ(timers.pendingTimers(), 0u);
}

// A note orvindle-server refuses for good (over its body limit) is set aside with the server's
// reason, kept sealed on disk and listed; the notes behind it are stored in their order.
TEST_F(TakeNoteOutboxTest, ARefusedNoteIsSetAsideAndTheNotesBehindItGoOn) {
  test::TempFolder data;
  const fs::path db = data.path() / "db.sqlite3";
  test::ServerProcess backend({"--port", "0", "--db", db.string(), "--argon2-ops", "1",
                               "--argon2-mem", "8192", "--max-body", "4096"},
                              data.path());
  auto port = backend.waitForPort();
  ASSERT_TRUE(port) << backend.output();
  const int64_t userId = signUpOnRealBackend(*port, db, "di@example.com", "Di");
  ASSERT_NE(userId, 0);
  std::vector<std::string> notices;
  std::mutex noticesMutex;
  saver = std::make_unique<TakeNoteSaver>(TakeNoteSaver::Environment{
      *outbox, *cache, notifications, main, [&](const std::string&, const std::string& detail) {
        std::lock_guard lock(noticesMutex);
        notices.push_back(detail);
      }});

  const std::string tooLong = "far too long " + std::string(8000, 'x');
  for (const std::string& said :
       {tooLong, std::string("one"), std::string("two"), std::string("three")}) {
    TakeNote n{{said, std::nullopt, std::nullopt, std::nullopt},
               said.substr(0, 12),
               3,
               std::nullopt,
               userId,
               "AUDIO",
               true};
    onMain([&] { saver->save(n); });
  }
  ASSERT_TRUE(until([&] { return outbox->count(userId) == 0; }));
  EXPECT_EQ(sqliteShell(db, "SELECT transcript FROM notes ORDER BY id"), "one\ntwo\nthree\n");
  auto aside = onMain([&] { return outbox->setAside(userId); });
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].text, tooLong);
  EXPECT_EQ(aside[0].title, "far too long");
  EXPECT_FALSE(aside[0].reason.empty());
  {
    std::lock_guard lock(noticesMutex);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].rfind(TakeNoteSaver::refusedDetail, 0), 0u) << notices[0];
    EXPECT_TRUE(notices[0].ends_with(aside[0].reason)) << notices[0];
  }
  EXPECT_EQ(onMain([&] { return outbox->summary(userId); }), std::nullopt);
  EXPECT_EQ(timers.pendingTimers(), 0u) << "nothing waits for a timer";

  // Kept sealed: the words are not in any file; a later start lists it again.
  size_t files = 0;
  for (const auto& f : fs::directory_iterator(outbox->folder(userId))) {
    ++files;
    EXPECT_EQ(readWholeFile(f.path())->find("far too long"), std::string::npos);
  }
  EXPECT_EQ(files, 2u);
  onMain([&] {
    saver.reset();
    outbox = makeOutbox(*realApi);
  });
  EXPECT_TRUE(until([&] { return outbox->setAside(userId) == aside; })); // read off the main thread
  // Tried again by hand: refused again, still kept.
  onMain([&] { outbox->retry(userId, aside[0].key); });
  EXPECT_TRUE(until([&] { return outbox->setAside(userId).size() == 1; }));
  EXPECT_EQ(sqliteShell(db, "SELECT count(*) FROM notes"), "3\n");
}

// An outbox file of an older version, larger than any single read allows (92 notes with their
// audio, 3 hours of takes): every note moves to files of its own and is sent, in order, once.
TEST_F(TakeNoteOutboxTest, AnOlderOutboxOverSixtyFourMegabytesIsReadAndSentNoteByNote) {
  const size_t notes = 92;
  std::vector<std::string> keys;
  {
    const std::string audio = Crypto::base64(std::string(600 * 1024, 'a'));
    std::string text = "[";
    for (size_t i = 0; i < notes; ++i) {
      keys.push_back("old-" + std::to_string(i));
      text += (i ? "," : "") + nlohmann::json{{"key", keys.back()},
                                              {"request", requestSaying(keys.back())},
                                              {"audio", audio},
                                              {"source", nullptr}}
                                   .dump();
    }
    text += "]";
    ASSERT_TRUE(cache->writeSealed(cache->outboxFileURL(outbox->server(), 5), text));
  }
  ASSERT_GT(fs::file_size(cache->outboxFileURL(outbox->server(), 5)), size_t(64) << 20);
  server.replyAlways({201, kOutboxNoteCreated});
  signedIn = 0; // nothing sent yet
  EXPECT_EQ(onMain([&] { return outbox->count(5); }), notes);
  EXPECT_FALSE(fs::exists(cache->outboxFileURL(outbox->server(), 5)));
  onMain([&] {
    outbox->add({"new-take", 5, requestSaying("new"), std::nullopt, "AUDIO", std::nullopt});
  });
  onMain([&] { outbox = makeOutbox(*client); }); // the next start
  EXPECT_TRUE(until([&] { return outbox->count(5) == notes + 1; }));
  onMain([&] { outbox->send(5); });
  ASSERT_TRUE(until([&] { return outbox->count(5) == 0; }, 120));
  keys.push_back("new-take");
  EXPECT_EQ(keysSent(), keys);
  // Each note's files go once the cache holds its audio.
  EXPECT_TRUE(until([&] { return fs::is_empty(outbox->folder(5)); }, 120));
}

// An outbox that cannot be read, whatever is wrong with it, is set aside as it is and never
// written over; the next take waits in a file of its own and is read again at the next start.
TEST_F(TakeNoteOutboxTest, ADamagedOutboxIsSetAsideAndTheNextTakeIsKept) {
  struct Case {
    const char* name;
    bool older; // the older single file, else one note's file
    std::function<void(const fs::path&)> make;
  };
  auto sealed = [&](std::string text) {
    return [this, text](const fs::path& p) { ASSERT_TRUE(cache->writeSealed(p, text)); };
  };
  auto raw = [](std::string bytes) {
    return [bytes](const fs::path& p) { ASSERT_TRUE(writeFileAtomically(p, bytes)); };
  };
  const Case cases[] = {
      {"older file: not sealed with the key", true, raw(std::string(4096, 'z'))},
      {"older file: cut short", true, raw("short")},
      {"older file: a folder", true, [](const fs::path& p) { fs::create_directories(p / "x"); }},
      {"older file: sealed, not JSON", true, sealed("not json")},
      {"older file: sealed, not notes", true, sealed("[1,2]")},
      {"older file: sealed, one note damaged", true,
       sealed(R"([{"key":"k","request":"{}","audio":"@@"}])")},
      {"a note's file: not sealed with the key", false, raw(std::string(4096, 'z'))},
      {"a note's file: sealed, not a note", false, sealed(R"({"nokey":1})")},
  };
  int64_t user = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++user;
    const fs::path damaged = c.older ? cache->outboxFileURL(outbox->server(), user)
                                     : outbox->folder(user) / "0000000000000001.enc";
    c.make(damaged);
    const bool isFolder = fs::is_directory(damaged);
    const auto before = isFolder ? std::optional<std::string>("") : readWholeFile(damaged);
    onMain([&] {
      outbox->add({"fresh", user, requestSaying("fresh"), std::nullopt, "AUDIO", std::nullopt});
    });
    std::vector<fs::path> aside;
    until([&] { // a note's file is read off the main thread
      aside.clear();
      for (const auto& f : fs::directory_iterator(damaged.parent_path()))
        if (f.path().filename().string().starts_with(damaged.filename().string() + ".corrupt-"))
          aside.push_back(f.path());
      return aside.size() == 1;
    });
    ASSERT_EQ(aside.size(), 1u);
    if (!isFolder) {
      EXPECT_EQ(readWholeFile(aside[0]), before) << "kept as it was";
    }
    EXPECT_FALSE(fs::exists(damaged));
    onMain([&] { outbox = makeOutbox(*client); });
    EXPECT_TRUE(until([&] { return outbox->count(user) == 1; }));
  }
}

// The keyring locks just as orvindle-server takes a note: its audio cannot be read for the
// cache, so its files stay, also through a restart while it is locked (sent again there with
// its key, it is still one note); once the keyring answers again the cache gets the audio and
// the files go.
TEST_F(TakeNoteOutboxTest, ASentNotesAudioStaysUntilTheCacheHoldsIt) {
  test::TempFolder data;
  const fs::path db = data.path() / "db.sqlite3";
  test::ServerProcess backend(
      {"--port", "0", "--db", db.string(), "--argon2-ops", "1", "--argon2-mem", "8192"},
      data.path());
  auto port = backend.waitForPort();
  ASSERT_TRUE(port) << backend.output();
  const int64_t userId = signUpOnRealBackend(*port, db, "el@example.com", "El");
  ASSERT_NE(userId, 0);
  // The token is read for the request; the keyring locks before the answer comes.
  std::atomic<bool> lockAtNextNote{true};
  APIClient::Configuration c = realApi->configuration();
  c.willSend = [&](const HttpRequest& r) {
    if (r.method == "POST" && r.url.ends_with("/api/notes") && lockAtNextNote.exchange(false))
      store.failReads = true;
  };
  APIClient lockingApi(c, keychain, pool, main);
  auto release = std::shared_ptr<void>(nullptr, [&](void*) { onMain([&] { outbox.reset(); }); });
  onMain([&] { outbox = makeOutbox(lockingApi); });
  onMain([&] {
    outbox->add({"locked-key", userId, requestSaying("said while locked"), std::nullopt,
                 "AUDIO of said while locked", std::nullopt});
    outbox->send(userId);
  });
  auto table = [&] { return sqliteShell(db, "SELECT id, transcript FROM notes"); };
  ASSERT_TRUE(until([&] { return outbox->count(userId) == 0; }));
  ASSERT_TRUE(waitingForTimer());
  ASSERT_EQ(table(), "1|said while locked\n");
  EXPECT_TRUE(fs::exists(outbox->folder(userId) / "0000000000000001.audio.enc"));
  EXPECT_FALSE(cache->hasAudio(1, userId));

  onMain([&] { outbox = makeOutbox(lockingApi); }); // a restart, still locked
  onMain([&] { outbox->send(userId); });
  EXPECT_FALSE(cache->writeSealed(folder.path() / "probe.enc", "probe")); // its reads had a turn
  EXPECT_EQ(onMain([&] { return outbox->count(userId); }), 0u) << "left as it is";
  ASSERT_TRUE(waitingForTimer());
  store.failReads = false;
  timers.advanceSeconds(TakeNoteOutbox::longestRetryDelay);
  ASSERT_TRUE(until([&] { return fs::is_empty(outbox->folder(userId)); }));
  std::promise<std::optional<std::string>> audio;
  cache->loadAudio(1, userId, [&](std::optional<std::string> a) { audio.set_value(std::move(a)); });
  EXPECT_EQ(audio.get_future().get(), "AUDIO of said while locked");
  EXPECT_EQ(table(), "1|said while locked\n") << "one note for its key";
}

// A quit while the cache key cannot be read: the note held in memory keeps its audio for the
// next start; one whose files are written waits in them, and is not kept twice.
TEST_F(TakeNoteOutboxTest, AQuitWhileANoteCannotBeWrittenKeepsItsAudioForTheNextStart) {
  server.replyAlways({503, R"({"error":"not now"})"});
  std::vector<std::pair<std::string, int64_t>> kept;
  add("written-key", "written");
  store.failReads = true; // the keyring locks
  EXPECT_FALSE(onMain([&] {
    return outbox->add(
        {"memory-key", 5, requestSaying("in memory"), std::nullopt, "AUDIO", std::nullopt});
  }));
  EXPECT_EQ(onMain([&] {
              return outbox->keepUnwrittenForQuit([&kept](const std::string& audio, int64_t user) {
                kept.emplace_back(audio, user);
                return true;
              });
            }),
            1u);
  EXPECT_EQ(kept, (std::vector<std::pair<std::string, int64_t>>{{"AUDIO", 5}}));
  store.failReads = false;
}

// While the cache key cannot be read (a locked keyring, no answer) nothing makes or stores a
// new key, a restart leaves the waiting note's files as they are, and once the key reads again
// the note is sent. A key that is really gone is replaced without leaving the note unreadable.
TEST_F(TakeNoteOutboxTest, AKeyThatCannotBeReadIsNeverReplacedAndNoWaitingNoteIsLost) {
  std::atomic<int> postStatus{503};
  server.script([&](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
    const int status = postStatus;
    return {status, status == 201 ? kOutboxNoteCreated : R"({"error":"not now"})"};
  });
  add("unread-key", "waits for the key");
  ASSERT_TRUE(waitingForTimer());
  const auto keyBefore = store.read("com.orvindle.test.cache", "notesCacheEncryptionKey");
  ASSERT_TRUE(keyBefore);
  const int savesBefore = store.saveCalls;

  store.failReads = true;
  cache->saveNotes({Note{1, 5}}, 5);
  EXPECT_FALSE(cache->writeSealed(folder.path() / "probe.enc", "probe"));
  onMain([&] { outbox = makeOutbox(*client); }); // the next start, the keyring still locked
  onMain([&] { outbox->send(5); });
  // Its reads have had their turn on the cache's queue, then their answer on the main one.
  EXPECT_FALSE(cache->writeSealed(folder.path() / "probe.enc", "probe"));
  onMain([] { return 0; });
  EXPECT_EQ(store.saveCalls, savesBefore) << "no key was stored";
  EXPECT_EQ(onMain([&] { return outbox->count(5); }), 0u);
  // A take meanwhile cannot be written; it waits in memory and is written at the next try.
  EXPECT_FALSE(onMain([&] {
    return outbox->add(
        {"memory-key", 5, requestSaying("kept in memory"), std::nullopt, "AUDIO", std::nullopt});
  }));

  store.failReads = false;
  EXPECT_EQ(store.read("com.orvindle.test.cache", "notesCacheEncryptionKey"), keyBefore);
  for (const auto& f : fs::directory_iterator(outbox->folder(5)))
    EXPECT_EQ(f.path().string().find(".corrupt-"), std::string::npos) << f.path();
  postStatus = 201;
  onMain([&] { outbox->send(5); });
  ASSERT_TRUE(until([&] { return keysSent().size() == 3 && outbox->count(5) == 0; }));
  EXPECT_EQ(keysSent(), (std::vector<std::string>{"unread-key", "unread-key", "memory-key"}));

  // The key is really gone now (the store answers that none is kept): the new key takes the
  // waiting notes with it.
  ASSERT_TRUE(until([&] { return fs::is_empty(outbox->folder(5)); }));
  postStatus = 503;
  add("gone-key", "waits for a new key");
  ASSERT_TRUE(until([&] { return outbox->reason(5).has_value(); }));
  ASSERT_TRUE(store.remove("com.orvindle.test.cache", "notesCacheEncryptionKey"));
  EXPECT_TRUE(cache->writeSealed(folder.path() / "probe.enc", "probe"));
  EXPECT_NE(store.read("com.orvindle.test.cache", "notesCacheEncryptionKey"), keyBefore);
  onMain([&] { outbox = makeOutbox(*client); });
  postStatus = 201;
  onMain([&] { outbox->send(5); });
  ASSERT_TRUE(until([&] { return fs::is_empty(outbox->folder(5)); }));
  EXPECT_EQ(keysSent().back(), "gone-key");
}

// A waiting note's file whose fields are of the wrong type (what a hand or another version may
// leave) is set aside like a damaged one; the notes beside it are read and sent in order.
TEST_F(TakeNoteOutboxTest, ANoteOfTheWrongShapeIsSetAsideAndTheOthersAreSent) {
  auto note = [](const std::string& key) {
    return nlohmann::json{{"key", key}, {"request", requestSaying(key)}, {"refused", false}};
  };
  auto with = [&](const char* field, nlohmann::json value) {
    auto j = note("bad");
    j[field] = std::move(value);
    return j;
  };
  enum Fate { sent, setAside, left };
  const std::vector<std::pair<nlohmann::json, Fate>> files = {
      {note("good-1"), sent},
      {with("refused", "yes"), setAside},
      {with("refused", nullptr), setAside},
      {with("refused", 1), setAside},
      {note("good-2"), sent},
      {with("key", 3), setAside},
      {with("request", nlohmann::json::object()), setAside},
      {with("source", 5), setAside},
      {with("reason", "offline"), setAside},
      {with("noteId", "12"), setAside},
      {with("server", 7), setAside},
      {with("server", "https://elsewhere.example.org/api"), left}, // another server's
      {with("user", 6), left},                                     // another account's
      {note("good-3"), sent},
  };
  const fs::path box = outbox->folder(5);
  auto nameOf = [](size_t i) {
    char name[32];
    std::snprintf(name, sizeof name, "%016zu.enc", i + 1);
    return std::string(name);
  };
  for (size_t i = 0; i < files.size(); ++i) {
    ASSERT_TRUE(cache->writeSealed(box / nameOf(i), files[i].first.dump()));
    ASSERT_TRUE(cache->writeSealed(box / (nameOf(i).substr(0, 16) + ".audio.enc"), "AUDIO"));
  }
  server.replyAlways({201, kOutboxNoteCreated});
  onMain([&] { outbox->send(5); });
  ASSERT_TRUE(until([&] { return keysSent().size() == 3 && outbox->count(5) == 0; }));
  EXPECT_EQ(keysSent(), (std::vector<std::string>{"good-1", "good-2", "good-3"}));
  for (size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].first.dump());
    size_t aside = 0;
    for (const auto& f : fs::directory_iterator(box))
      aside += f.path().filename().string().starts_with(nameOf(i) + ".corrupt-");
    EXPECT_EQ(aside, files[i].second == setAside ? 1u : 0u);
    if (files[i].second == left)
      EXPECT_TRUE(fs::exists(box / nameOf(i)));
    if (files[i].second == sent)
      EXPECT_TRUE(until([&] { return !fs::exists(box / nameOf(i)); }));
  }
}

// A large outbox is read in parts: its set-aside notes are listed once, whole, when all of it
// was read (never a part at a time), and its waiting notes go in their order as they are read,
// a take added while it is read behind all of them.
TEST_F(TakeNoteOutboxTest, ALargeOutboxListsItsSetAsideNotesOnceAndSendsInOrderWhileRead) {
  const fs::path box = outbox->folder(5);
  const auto refused = TakeNoteWaitReason{NetworkError::apiError("too large"), std::nullopt, {}};
  const std::map<int, std::string> valid = {{1, "first"}, {150, "middle"}, {260, "last"}};
  constexpr int files = 260;
  for (int i = 1; i <= files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%016d", i);
    auto note = valid.contains(i)
                    ? nlohmann::json{{"key", valid.at(i)}, {"request", requestSaying(valid.at(i))}}
                    : nlohmann::json{{"key", "aside-" + std::to_string(i)},
                                     {"request", requestSaying("aside")},
                                     {"refused", true},
                                     {"reason", refused.toJson()}};
    ASSERT_TRUE(cache->writeSealed(box / (std::string(name) + ".enc"), note.dump()));
    ASSERT_TRUE(cache->writeSealed(box / (std::string(name) + ".audio.enc"), "AUDIO"));
  }
  server.replyAlways({201, kOutboxNoteCreated});
  std::vector<size_t> listed; // the set-aside list's size at each change told
  onMain([&] {
    outbox->observe([&] { listed.push_back(outbox->setAside(5).size()); });
    // The first use starts the read: the take is added while every part still waits.
    outbox->add({"added", 5, requestSaying("added"), std::nullopt, "AUDIO", std::nullopt});
    outbox->send(5);
  });
  ASSERT_TRUE(until([&] { return keysSent().size() == 4 && outbox->count(5) == 0; }));
  EXPECT_EQ(keysSent(), (std::vector<std::string>{"first", "middle", "last", "added"}));
  const size_t aside = files - valid.size();
  EXPECT_EQ(onMain([&] { return outbox->setAside(5).size(); }), aside);
  onMain([&] {
    for (size_t n : listed)
      EXPECT_TRUE(n == 0 || n == aside) << n << " set-aside notes listed while being read";
  });
}

// Two fresh servers each number their first account 1. Ann's note waits for server A while it
// is away; Bob on server B never gets it, and his own note goes to B alone; once A is back and
// Ann signed in there, hers is stored on A. An outbox of the earlier form, named by the account
// alone, goes to neither by itself; only the user's press sends it, to the server of that time.
TEST_F(TakeNoteOutboxTest, NotesOfTwoServersWithTheSameAccountNumberNeverCross) {
  struct Backend {
    test::TempFolder data;
    fs::path db = data.path() / "db.sqlite3";
    std::unique_ptr<test::ServerProcess> process;
    int port = 0;
    std::unique_ptr<APIClient> api;
    std::string token;
    int64_t user = 0;
  };
  auto start = [&](Backend& b) {
    b.process = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port", std::to_string(b.port), "--db", b.db.string(),
                                 "--argon2-ops", "1", "--argon2-mem", "8192"},
        b.data.path());
    auto port = b.process->waitForPort();
    ASSERT_TRUE(port) << b.process->output();
    b.port = *port;
    if (!b.api)
      b.api =
          makeClient("http://127.0.0.1:" + std::to_string(b.port) + "/functions/v1/orvindle-api");
  };
  auto signUp = [&](Backend& b, const std::string& email) {
    auto signedUp = await<AuthResponse>([&](auto done) {
      b.api->post<AuthResponse>("/api/auth/signup", SignupRequest{email, "Passw0rd", "N", true},
                                done, false);
    });
    ASSERT_TRUE(signedUp.ok()) << APIClient::describe(signedUp.error());
    b.token = signedUp.value().token;
    b.user = signedUp.value().user.id;
    EXPECT_EQ(sqliteShell(b.db, "UPDATE users SET email_verified = 1"), "");
  };
  auto signIn = [&](Backend& b) {
    keychain.save(b.token, KeychainManager::tokenKey);
    signedIn = b.user;
    onMain([&] { outbox = makeOutbox(*b.api); });
  };
  auto notes = [](Backend& b) { return sqliteShell(b.db, "SELECT transcript FROM notes"); };

  // Left by an earlier version for account 1, before any server was named.
  const fs::path earlier = folder.path() / "OrvindleMac" / "take_note_outbox_1";
  fs::create_directories(earlier);
  ASSERT_TRUE(cache->writeSealed(
      earlier / "0000000000000001.enc",
      nlohmann::json{{"key", "earlier-key"}, {"request", requestSaying("from before")}}.dump()));
  ASSERT_TRUE(cache->writeSealed(earlier / "0000000000000001.audio.enc", "AUDIO"));

  Backend a, b;
  struct Release { // the outbox goes before the clients it uses
    std::function<void()> release;
    ~Release() { release(); }
  } release{[&] { onMain([&] { outbox.reset(); }); }};
  start(a);
  start(b);
  signUp(a, "ann@example.com");
  signUp(b, "bob@example.com");
  ASSERT_EQ(a.user, 1);
  ASSERT_EQ(b.user, 1);

  a.process.reset(); // A is away
  signIn(a);         // the first start after the change: A's
  onMain([&] {
    outbox->add(
        {"ann-key", 1, requestSaying("Ann's dictation"), std::nullopt, "ANN", std::nullopt});
    outbox->send(1);
  });
  ASSERT_TRUE(until([&] { return outbox->count(1) == 1 && outbox->reason(1).has_value(); }));
  ASSERT_TRUE(until([&] { return outbox->earlierSummary(1).has_value(); }));
  EXPECT_EQ(onMain([&] { return *outbox->earlierSummary(1); }),
            "1 dictation from an earlier version waits");
  EXPECT_TRUE(fs::exists(earlier)) << "left where it is";

  signIn(b); // Ann signed out, Bob signed in on B
  EXPECT_EQ(onMain([&] { return outbox->count(1); }), 0u);
  EXPECT_EQ(onMain([&] { return outbox->summary(1); }), std::nullopt);
  onMain([&] {
    outbox->add(
        {"bob-key", 1, requestSaying("Bob's dictation"), std::nullopt, "BOB", std::nullopt});
    outbox->send(1);
  });
  ASSERT_TRUE(until([&] { return outbox->count(1) == 0; }));
  EXPECT_EQ(notes(b), "Bob's dictation\n") << "the earlier note is not Bob's to send";
  EXPECT_TRUE(until([&] { return outbox->earlierSummary(1).has_value(); }))
      << "offered to Bob too: only the user knows whose it was";

  start(a); // back, on its port
  signIn(a);
  EXPECT_TRUE(until([&] { return outbox->count(1) == 1; }));
  onMain([&] { outbox->send(1); });
  ASSERT_TRUE(until([&] { return outbox->count(1) == 0; }));
  EXPECT_EQ(notes(a), "Ann's dictation\n") << "nothing of the earlier version without the press";
  ASSERT_TRUE(until([&] { return outbox->earlierSummary(1).has_value(); }));
  EXPECT_EQ(onMain([&] { return outbox->sendEarlierLabel(); }),
            "Send to 127.0.0.1:" + std::to_string(a.port));
  onMain([&] { outbox->sendEarlier(1); });
  ASSERT_TRUE(until([&] { return outbox->count(1) == 0 && !outbox->earlierSummary(1); }));
  ASSERT_TRUE(until([&] { return notes(a) == "Ann's dictation\nfrom before\n"; })) << notes(a);
  EXPECT_EQ(notes(b), "Bob's dictation\n");
  EXPECT_FALSE(fs::exists(earlier));
}

// Which answers set a note aside, which wait for the session and which are tried again; the
// verdict survives the reason's trip through the note's file.
TEST(TakeNoteWaitReasonTest, TheAnswerDecidesWhatANoteWaitsFor) {
  enum Verdict { again, away, account, refused };
  auto answered = [](int status) {
    NetworkError e = status >= 500 ? NetworkError::serverError(status)
                                   : NetworkError::apiError("the server's words");
    e.status = status;
    return TakeNoteWaitReason{e, std::nullopt, {}};
  };
  const std::pair<TakeNoteWaitReason, Verdict> cases[] = {
      {answered(400), refused},
      {answered(404), refused},
      {answered(409), refused},
      {answered(413), refused},
      {answered(422), refused},
      {answered(401), account},
      {answered(403), account},
      {TakeNoteWaitReason{NetworkError::unauthorized(), std::nullopt, {}}, account}, // no token
      {answered(408), again},
      {answered(429), again},
      {answered(500), again},
      {answered(503), again},
      {TakeNoteWaitReason{NetworkError::decodingError("not a note"), std::nullopt, {}}, again},
      {TakeNoteWaitReason{std::nullopt, TransportError{TransportError::Code::timedOut, {}}, {}},
       away},
      {TakeNoteWaitReason{
           std::nullopt, TransportError{TransportError::Code::cannotConnectToHost, {}}, {}},
       away},
      {TakeNoteWaitReason{
           std::nullopt, TransportError{TransportError::Code::networkConnectionLost, {}}, {}},
       away},
      {TakeNoteWaitReason{
           std::nullopt, TransportError{TransportError::Code::secureConnectionFailed, {}}, {}},
       again},
      {TakeNoteWaitReason{NetworkError::serverFull(), std::nullopt, {}}, again},
  };
  for (const auto& [reason, verdict] : cases) {
    SCOPED_TRACE(reason.description());
    for (const TakeNoteWaitReason& r : {reason, TakeNoteWaitReason::fromJson(reason.toJson())}) {
      EXPECT_EQ(r.refusedForGood(), verdict == refused);
      EXPECT_EQ(r.waitsForAccount(), verdict == account);
      EXPECT_EQ(r.backendAway(), verdict == away);
      EXPECT_EQ(r.description(), reason.description());
    }
  }
}

} // namespace
} // namespace orv
