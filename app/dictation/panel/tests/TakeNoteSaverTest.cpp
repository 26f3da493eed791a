#include "app/dictation/panel/TakeNoteSaver.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/tests/APIClientSupport.h"
#include "app/dictation/panel/FocusedField.h"
#include "app/dictation/panel/ScriptedTakeAlerts.h"
#include "app/notes/SecretStoreCacheKey.h"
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

const char* kCreated = R"({"message":"ok","note":{"id":77,"user_id":5,"title":"t",)"
                       R"("transcript":"x","created_at":"2026-12-17T09:00:00Z"}})";

TranscriptionResult result(std::string transcript) {
  return TranscriptionResult{std::move(transcript), "Enhanced.", std::nullopt};
}

class TakeNoteSaverTest : public test::BackendTest {
protected:
  void SetUp() override {
    BackendTest::SetUp();
    folder = fs::temp_directory_path() /
             ("orv-take-note-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    cache = std::make_unique<NotesCacheManager>(folder, cacheKey);
    saver = std::make_unique<TakeNoteSaver>(
        TakeNoteSaver::Environment{*client, *cache, notifications, alerts, main});
    notifications.addObserver(notesDidChange, [this](const Notification&) { ++changes; });
  }
  void TearDown() override {
    saver.reset();
    fs::remove_all(folder);
    BackendTest::TearDown();
  }

  TakeNote note(bool delivered = true) {
    return TakeNote{result("one two three four five six seven"),
                    TakeNote::titleFor(result("one two three four five six seven")),
                    12.5,
                    NoteSourceContext{"Mail", "com.apple.mail", std::nullopt},
                    5,
                    "AUDIO",
                    delivered};
  }
  // Waits (bounded) until the main queue has done all it was given up to `done`.
  bool settle(const std::function<bool()>& done, int rounds = 500) {
    for (int i = 0; i < rounds && !done(); ++i) {
      std::promise<void> p;
      main.post([&] { p.set_value(); });
      p.get_future().wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  fs::path folder;
  SecretStoreCacheKey cacheKey{store, "com.orvindle.test.cache", "notesCacheEncryptionKey"};
  std::unique_ptr<NotesCacheManager> cache;
  NotificationCenter notifications{main};
  ScriptedTakeAlerts alerts;
  std::unique_ptr<TakeNoteSaver> saver;
  std::atomic<int> changes{0};
};

TEST_F(TakeNoteSaverTest, TheNoteKeepsWhatWasSaidAndTheCacheGetsSourceAndAudio) {
  server.replyAlways({200, kCreated});
  main.post([&] { saver->save(note()); });
  ASSERT_TRUE(settle([&] { return changes == 1; }));
  ASSERT_EQ(server.count(), 1u);
  const auto request = server.requests()[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_TRUE(request.target.size() > 10 &&
              request.target.substr(request.target.size() - 10) == "/api/notes")
      << request.target;
  EXPECT_EQ(request.header("authorization"), std::string("Bearer ") + token);
  EXPECT_EQ(request.header("content-type"), "application/json");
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
    EXPECT_EQ(st.st_mode & 077, 0u) << p; // owner only
  }
  EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(TakeNoteSaverTest, ATakeWithANoteSendsNothingButIsStillCached) {
  TakeNote n = note();
  n.result.noteId = 31;
  main.post([&] { saver->save(n); });
  ASSERT_TRUE(settle([&] { return changes == 1; }));
  EXPECT_EQ(server.count(), 0u);
  EXPECT_TRUE(cache->hasAudio(31, 5));
}

TEST_F(TakeNoteSaverTest, FailuresAlertOnlyForADeliveredTake) {
  struct Case {
    const char* name;
    bool token, delivered;
    std::string informative; // empty: no alert
  };
  const Case cases[] = {
      {"no token: nothing is sent", false, true,
       "The text was still delivered. Please log in to continue"},
      {"a cancelled take fails silently", false, false, ""},
      {"the server fails", true, true, ""},
  };
  server.replyAlways({500, R"({"error":"down"})"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.token)
      keychain.remove(KeychainManager::tokenKey);
    else
      keychain.save(token, KeychainManager::tokenKey);
    const size_t before = alerts.shown().size(), sentBefore = server.count();
    main.post([&] { saver->save(note(c.delivered)); });
    settle([&] { return alerts.shown().size() > before; }, c.delivered ? 500 : 20);
    settle([] { return false; }, 20); // nothing more is coming
    EXPECT_EQ(server.count() - sentBefore, c.token ? 1u : 0u);
    if (!c.delivered) {
      EXPECT_EQ(alerts.shown().size(), before);
      continue;
    }
    ASSERT_EQ(alerts.shown().size(), before + 1);
    const auto alert = alerts.shown().back();
    EXPECT_EQ(alert.message, "Your dictation could not be saved to Notes");
    if (!c.informative.empty())
      EXPECT_EQ(alert.informative, c.informative);
    else
      EXPECT_EQ(alert.informative.rfind("The text was still delivered. ", 0), 0u);
  }
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(fs::exists(cache->sourcesFileURL(5)));
}

using test::sqliteShell;

// The take's note through a running orvindle-server whose database another process has
// opened and closed meanwhile (an operator's look, a backup): the note is in the notes table.
TEST_F(TakeNoteSaverTest, ATakeSavedThroughTheBackendIsInItsNotesTable) {
  test::TempFolder data;
  const fs::path db = data.path() / "db.sqlite3";
  test::ServerProcess backend(
      {"--port", "0", "--db", db.string(), "--argon2-ops", "1", "--argon2-mem", "8192"},
      data.path());
  auto port = backend.waitForPort();
  ASSERT_TRUE(port) << backend.output();
  auto backendClient =
      makeClient("http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api");
  auto signedUp = await<AuthResponse>([&](auto done) {
    backendClient->post<AuthResponse>(
        "/api/auth/signup", SignupRequest{"ann@example.com", "Passw0rd", "Ann", true}, done, false);
  });
  ASSERT_TRUE(signedUp.ok()) << APIClient::describe(signedUp.error());
  keychain.save(signedUp.value().token, KeychainManager::tokenKey);
  ASSERT_EQ(sqliteShell(db, "UPDATE users SET email_verified = 1"), "");

  TakeNoteSaver real(
      TakeNoteSaver::Environment{*backendClient, *cache, notifications, alerts, main});
  main.post([&] { real.save(note()); });
  ASSERT_TRUE(settle([&] { return changes == 1; }));
  EXPECT_TRUE(alerts.shown().empty());
  EXPECT_EQ(sqliteShell(db, "SELECT title, transcript, enhanced_text FROM notes"),
            "one two three four five six|one two three four five six seven|Enhanced.\n");
}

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
