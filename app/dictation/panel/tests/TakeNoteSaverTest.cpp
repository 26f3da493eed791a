/*
 * Drives a take from save() to its note with a canned HTTP server, and in two tests with a real
 * backend process and its SQLite table. The saver hands takes to an outbox, which posts them with
 * the client and keeps on disk what could not be sent. Success is seen as a notesDidChange
 * notification, counted in changes; failure is seen as a title and detail pushed into notices. The
 * tests post save() and send() to the main queue and poll with settle(), so an assertion about an
 * outcome comes after a settle() that waited for it. Saver, outbox and cache refer to one another,
 * so they are built in one order and let go in the reverse.
 */
#include "app/dictation/panel/TakeNoteSaver.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/NoteResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/tests/APIClientSupport.h"
#include "app/dictation/panel/FocusedField.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "base/AtomicFile.h"
#include "base/JsonReader.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/SqliteShell.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::RecordingServer;

// The ids matter to the checks: user_id 5 equals the userId in note(), and the cache is later
// asked for audio under note 77 of user 5, so the 77 can only have come from this answer.
const char* kCreated = R"({"message":"ok","note":{"id":77,"user_id":5,"title":"t",)"
                       R"("transcript":"x","created_at":"2026-12-17T09:00:00Z"}})";

// Sets neither a title nor a noteId. A save therefore has to post the note, and titleFor has to
// build the title from the transcript's words.
TranscriptionResult result(std::string transcript) {
  return TranscriptionResult{std::move(transcript), "Enhanced.", std::nullopt};
}

class TakeNoteSaverTest : public test::BackendTest {
protected:
  // The folder name joins the process id and the test's name, so tests running at the same time in
  // different processes do not share files, and remove_all clears what an earlier run with the
  // same id may have left. The cache comes before the outbox and the outbox before the saver,
  // since each is passed on by reference to the next.
  void SetUp() override {
    BackendTest::SetUp();
    folder = fs::temp_directory_path() /
             ("orv-take-note-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    cache = std::make_unique<NotesCacheManager>(folder, cacheKey);
    outbox = std::make_unique<TakeNoteOutbox>(
        TakeNoteOutbox::Environment{*client, *cache, notifications, main});
    saver = makeSaver(*outbox);
    notifications.addObserver(notesDidChange, [this](const Notification&) { ++changes; });
  }
  // The saver was given a reference to the outbox, so it goes first. Both are gone before their
  // folder is removed.
  void TearDown() override {
    saver.reset();
    outbox.reset();
    fs::remove_all(folder);
    BackendTest::TearDown();
  }

  // Takes the outbox as a parameter so that a test can pair a saver with an outbox of its own. The
  // box must outlive the saver returned. All savers made here report into the same notices and
  // notifications, so shown() and changes cover them too.
  std::unique_ptr<TakeNoteSaver> makeSaver(TakeNoteOutbox& box) {
    return std::make_unique<TakeNoteSaver>(
        TakeNoteSaver::Environment{box, *cache, notifications, main,
                                   [this](const std::string& title, const std::string& detail) {
                                     std::lock_guard lock(noticesMutex);
                                     notices.push_back({title, detail});
                                   }});
  }
  // Returns a copy made under the lock, because the notice callback may be adding to the vector
  // while the test thread reads.
  std::vector<std::pair<std::string, std::string>> shown() {
    std::lock_guard lock(noticesMutex);
    return notices;
  }
  // The default sentence has seven words, one more than a title takes, so title and transcript
  // differ in the checks. The 5 is the user id; "AUDIO" stands in for sound bytes and is easy to
  // search for in the files.
  TakeNote note(bool delivered = true, std::string said = "one two three four five six seven") {
    return TakeNote{result(said),
                    TakeNote::titleFor(result(said)),
                    12.5,
                    NoteSourceContext{"Mail", "com.apple.mail", std::nullopt},
                    5,
                    "AUDIO",
                    delivered};
  }
  // Waits (bounded) until the main queue has done all it was given up to `done`.
  bool settle(const std::function<bool()>& done, int rounds = 500) {
    // Each round posts a marker and blocks until the main queue has run it, so everything posted
    // earlier has run as well. The main queue must be served by another thread, and settle() must
    // not be called from a job on it. The sleep gives network work time between rounds: 500 rounds
    // wait at least 5 seconds, 20 rounds at least 0.2.
    for (int i = 0; i < rounds && !done(); ++i) {
      std::promise<void> p;
      main.post([&] { p.set_value(); });
      p.get_future().wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asks once more, so that work finished during the last round still counts.
    return done();
  }

  fs::path folder;
  SecretStoreCacheKey cacheKey{store, "com.orvindle.test.cache", "notesCacheEncryptionKey"};
  std::unique_ptr<NotesCacheManager> cache;
  NotificationCenter notifications{main};
  std::mutex noticesMutex;
  std::vector<std::pair<std::string, std::string>> notices; // title, detail
  std::unique_ptr<TakeNoteOutbox> outbox;
  std::unique_ptr<TakeNoteSaver> saver;
  // Atomic because the observer raises it while the test thread polls it in settle().
  std::atomic<int> changes{0};
};

TEST_F(TakeNoteSaverTest, TheNoteKeepsWhatWasSaidAndTheCacheGetsSourceAndAudio) {
  server.replyAlways({200, kCreated});
  main.post([&] { saver->save(note()); });
  ASSERT_TRUE(settle([&] { return changes == 1; }));
  ASSERT_EQ(server.count(), 1u);
  const auto request = server.requests()[0];
  EXPECT_EQ(request.method, "POST");
  // "/api/notes" has 10 characters. The size test comes first so the subtraction cannot wrap below
  // zero, and being strict it also asks for some base path before the suffix.
  EXPECT_TRUE(request.target.size() > 10 &&
              request.target.substr(request.target.size() - 10) == "/api/notes")
      << request.target;
  EXPECT_EQ(request.header("authorization"), std::string("Bearer ") + token);
  EXPECT_EQ(request.header("content-type"), "application/json");
  // A UUID in text form is 32 hex digits and 4 hyphens, 36 characters.
  EXPECT_EQ(request.header("idempotency-key").size(), 36u) << "a UUID of the take's own";
  const auto body = nlohmann::json::parse(request.body);
  EXPECT_EQ(body["transcript"], "one two three four five six seven");
  EXPECT_EQ(body["title"], "one two three four five six");
  EXPECT_EQ(body["enhanced_text"], "Enhanced.");
  EXPECT_EQ(body["platform"], "linux");
  EXPECT_EQ(body["duration_seconds"], 12.5);
  EXPECT_FALSE(body["timezone"].get<std::string>().empty());
  EXPECT_TRUE(cache->hasAudio(77, 5));
  EXPECT_EQ(cache->applyingSources({Note{77, 5}})[0].sourceApp, "Mail");
  for (const fs::path& p : {cache->sourcesFileURL(5), cache->audioDirectory(5)}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
    // The mask 077 picks the group and other bits: mode 0600 gives 0, while 0640 would give 040
    // and fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << p; // owner only
  }
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(outbox->count(5), 0u);
}

TEST_F(TakeNoteSaverTest, ATakeWithANoteSendsNothingButIsStillCached) {
  TakeNote n = note();
  // A result that already carries a note id needs no request. The cache files the audio under that
  // id, 31, and the change is still announced once.
  n.result.noteId = 31;
  main.post([&] { saver->save(n); });
  ASSERT_TRUE(settle([&] { return changes == 1; }));
  EXPECT_EQ(server.count(), 0u);
  EXPECT_TRUE(cache->hasAudio(31, 5));
}

// No box: a notice that takes no focus, for a delivered take only; the note waits, sealed.
TEST_F(TakeNoteSaverTest, AFailedSaveIsToldOnlyForADeliveredTakeAndTheNoteWaits) {
  struct Case {
    const char* name;
    bool token, delivered;
    std::string detailEnd; // empty: any reason; "-": no notice
  };
  // The order counts, because the outbox is not emptied between cases: 1, then 2, then 3 notes
  // wait. Only the last case has a token, so only there does the 500 answer come into play, for a
  // single request although three notes are waiting.
  const Case cases[] = {
      {"no token: nothing is sent", false, true, "Please log in to continue"},
      {"a cancelled take fails silently", false, false, "-"},
      {"the server fails", true, true, ""},
  };
  server.replyAlways({500, R"({"error":"down"})"});
  size_t waiting = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.token)
      keychain.remove(KeychainManager::tokenKey);
    else
      keychain.save(token, KeychainManager::tokenKey);
    const size_t before = shown().size(), sentBefore = server.count();
    main.post([&] { saver->save(note(c.delivered)); });
    ++waiting;
    // For the cancelled take no notice is expected, so this wait runs out its 20 rounds instead of
    // ending early; its result is ignored and the checks below decide.
    settle([&] { return shown().size() > before; }, c.delivered ? 500 : 20);
    settle([] { return false; }, 20); // nothing more is coming
    // Only the oldest waiting note is tried; the others wait behind it.
    EXPECT_EQ(server.count() - sentBefore, c.token ? 1u : 0u);
    EXPECT_EQ(outbox->count(5), waiting);
    if (c.detailEnd == "-") {
      EXPECT_EQ(shown().size(), before);
      continue;
    }
    ASSERT_EQ(shown().size(), before + 1);
    const auto [title, detail] = shown().back();
    EXPECT_EQ(title, "Your dictation could not be saved to Notes");
    // rfind with position 0 can match only at the start, which makes this a prefix test. The next
    // check wants the detail to be longer than the prefix, so a reason must follow it.
    EXPECT_EQ(detail.rfind(TakeNoteSaver::failureDetail, 0), 0u) << detail;
    EXPECT_GT(detail.size(), std::string(TakeNoteSaver::failureDetail).size()) << "says why";
    if (!c.detailEnd.empty())
      EXPECT_TRUE(detail.ends_with(c.detailEnd)) << detail;
  }
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(fs::exists(cache->sourcesFileURL(5)));
  EXPECT_EQ(outbox->summary(5),
            "3 dictations wait to be saved to Notes. They are sent by themselves when the server "
            "answers again. Last try: " +
                NetworkError::serverError(500).description());
  // Kept sealed and owner-only: neither the words nor the audio are readable in the files.
  const fs::path box = outbox->folder(5);
  size_t files = 0;
  for (const fs::path& file :
       {box, box / "0000000000000001.enc", box / "0000000000000001.audio.enc"}) {
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
    EXPECT_EQ(st.st_mode & 077, 0u) << file;
  }
  // Looks at the raw bytes of every file in the box for the spoken words and the audio marker that
  // note() put in. Three waiting notes with two files each make 6.
  for (const auto& f : fs::directory_iterator(box)) {
    ++files;
    auto bytes = readWholeFile(f.path());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->find("one two three"), std::string::npos);
    EXPECT_EQ(bytes->find("AUDIO"), std::string::npos);
  }
  EXPECT_EQ(files, 6u) << "two files for each note";
}

using test::sqliteShell;

// The take's note through a running orvindle-server whose database another process has
// opened and closed meanwhile (an operator's look, a backup): the note is in the notes table.
TEST_F(TakeNoteSaverTest, ATakeSavedThroughTheBackendIsInItsNotesTable) {
  // Declared before the server process, so it is destroyed after it and the database folder
  // outlasts the server.
  test::TempFolder data;
  const fs::path db = data.path() / "db.sqlite3";
  test::ServerProcess backend(
      {"--port", "0", "--db", db.string(), "--argon2-ops", "1", "--argon2-mem", "8192"},
      data.path());
  // Port "0" lets the system choose, so the address can be built only after the server has told
  // its port.
  auto port = backend.waitForPort();
  ASSERT_TRUE(port) << backend.output();
  auto backendClient =
      makeClient("http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api");
  auto signedUp = await<AuthResponse>([&](auto done) {
    backendClient->post<AuthResponse>(
        "/api/auth/signup", SignupRequest{"ann@example.com", "Passw0rd", "Ann", true}, done, false);
  });
  ASSERT_TRUE(signedUp.ok()) << APIClient::describe(signedUp.error());
  // The client's bearer token comes from the keychain; the new account's token replaces the
  // fixture's there.
  keychain.save(signedUp.value().token, KeychainManager::tokenKey);
  // An UPDATE prints no rows, so empty output is the expected result.
  ASSERT_EQ(sqliteShell(db, "UPDATE users SET email_verified = 1"), "");

  // Shares the fixture's cache and notifications, which is why the fixture's changes counter still
  // sees this outbox's success.
  TakeNoteOutbox realOutbox({*backendClient, *cache, notifications, main});
  auto real = makeSaver(realOutbox);
  main.post([&] { real->save(note()); });
  ASSERT_TRUE(settle([&] { return changes == 1; }));
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(sqliteShell(db, "SELECT title, transcript, enhanced_text FROM notes"),
            "one two three four five six|one two three four five six seven|Enhanced.\n");
}

// Takes made while orvindle-server is stopped wait on this computer; once it runs again they
// reach its notes table in the order they were made, each once, from the next start too; a
// note whose first try reached the backend after all is not made twice.
TEST_F(TakeNoteSaverTest, TakesMadeWhileTheBackendIsDownReachItOnceItIsBack) {
  test::TempFolder data;
  const fs::path db = data.path() / "db.sqlite3";
  // The port is a parameter because the restart must come back on the port of the first start:
  // backendClient keeps the address it was made with.
  auto serverArguments = [&](int port) {
    return std::vector<std::string>{
        "--port", std::to_string(port), "--db", db.string(), "--argon2-ops",
        "1",      "--argon2-mem",       "8192"};
  };
  auto backend = std::make_unique<test::ServerProcess>(serverArguments(0), data.path());
  auto port = backend->waitForPort();
  ASSERT_TRUE(port) << backend->output();
  const std::string base =
      "http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api";
  auto backendClient = makeClient(base);
  auto signedUp = await<AuthResponse>([&](auto done) {
    backendClient->post<AuthResponse>(
        "/api/auth/signup", SignupRequest{"bea@example.com", "Passw0rd", "Bea", true}, done, false);
  });
  ASSERT_TRUE(signedUp.ok()) << APIClient::describe(signedUp.error());
  keychain.save(signedUp.value().token, KeychainManager::tokenKey);
  ASSERT_EQ(sqliteShell(db, "UPDATE users SET email_verified = 1"), "");
  const int64_t userId = signedUp.value().user.id;
  auto notesTable = [&] { return sqliteShell(db, "SELECT transcript FROM notes ORDER BY id"); };

  backend.reset(); // stopped
  auto firstRun = std::make_unique<TakeNoteOutbox>(
      TakeNoteOutbox::Environment{*backendClient, *cache, notifications, main});
  auto saverOfFirstRun = makeSaver(*firstRun);
  // Waiting for a notice after each take makes sure its failed try is over before the next one is
  // saved, which fixes the order in the outbox.
  for (const char* said : {"the first take", "the second take"}) {
    const size_t before = shown().size();
    TakeNote n = note(true, said);
    n.userId = userId;
    main.post([&] { saverOfFirstRun->save(n); });
    ASSERT_TRUE(settle([&] { return shown().size() > before; }));
  }
  EXPECT_EQ(firstRun->count(userId), 2u);
  EXPECT_NE(shown().back().second.find("server"), std::string::npos) << shown().back().second;
  // The saver refers to firstRun and so goes before it. Neither note has been sent, so what
  // nextRun finds must come from disk.
  saverOfFirstRun.reset();
  firstRun.reset(); // the application ends

  backend = std::make_unique<test::ServerProcess>(serverArguments(*port), data.path());
  ASSERT_EQ(backend->waitForPort(), port) << backend->output();
  // The next start reads what waits from its sealed file.
  TakeNoteOutbox nextRun({*backendClient, *cache, notifications, main});
  ASSERT_TRUE(settle([&] { // read off the main thread; asked on it
    std::promise<size_t> counted;
    main.post([&] { counted.set_value(nextRun.count(userId)); });
    return counted.get_future().get() == 2u;
  }));
  // A note whose try reached the backend but whose answer was lost: sent by hand with its key.
  const std::string lostKey = "lost-answer-key";
  // Queues the same key and body as the request sent by hand below. The outbox then holds three
  // entries, the two earlier takes and this one.
  nextRun.add({lostKey, userId, R"({"transcript":"the third take","platform":"macos"})",
               std::nullopt, "AUDIO", std::nullopt});
  {
    auto lost = await<NoteResponse>([&](auto done) {
      // Built with makeRequest and perform so the key can be set as a header. Waiting for the
      // answer puts the third take's row in the table before the outbox sends anything.
      auto request = backendClient->makeRequest(
          "POST", "/api/notes", true, R"({"transcript":"the third take","platform":"macos"})");
      request.setHeader("Idempotency-Key", lostKey);
      backendClient->perform<NoteResponse>(std::move(request), Cancellable{}, done);
    });
    ASSERT_TRUE(lost.ok()) << APIClient::describe(lost.error());
  }
  const int before = changes;
  main.post([&] { nextRun.send(userId); });
  // All three entries count as done, including the one whose note already existed, so changes
  // rises by 3 although only two rows are added.
  ASSERT_TRUE(settle([&] { return changes >= before + 3; }));
  EXPECT_EQ(nextRun.count(userId), 0u);
  EXPECT_EQ(nextRun.summary(userId), std::nullopt);
  // Rows are listed by id. The third take was inserted by hand first, then the first and second
  // takes in queue order; its repeat with the same key added no fourth row.
  EXPECT_EQ(notesTable(), "the third take\nthe first take\nthe second take\n");
  // Sending again sends nothing.
  main.post([&] { nextRun.send(userId); });
  // The condition is never true, so this simply gives a stray request at least 0.2 seconds to
  // arrive before the rows are counted.
  settle([] { return false; }, 20);
  EXPECT_EQ(sqliteShell(db, "SELECT count(*) FROM notes"), "3\n");
  EXPECT_TRUE(cache->hasAudio(1, userId) || cache->hasAudio(2, userId));
}

// Spaces, tabs and line breaks all separate words, and a run of them counts as one: the double
// space after "three" becomes a single one and "seven" is dropped. Fewer than six words are used
// whole, and a title already in the result wins over the words.
TEST_F(TakeNoteSaverTest, TitlesAreTheFirstSixWords) {
  EXPECT_EQ(TakeNote::titleFor(result("one two\nthree  four\tfive six\nseven")),
            "one two three four five six");
  EXPECT_EQ(TakeNote::titleFor(result("just three words")), "just three words");
  TranscriptionResult titled = result("a b c");
  titled.title = "Given";
  EXPECT_EQ(TakeNote::titleFor(titled), "Given");
}

} // namespace
} // namespace orv
