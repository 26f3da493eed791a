// Runs inside scripts/with-private-keyring.sh: a private session bus with a GNOME Keyring of its
// own, which this test locks and unlocks.

#include "app/backend/tests/APIClientSupport.h"
#include "app/backend/tests/keyring/PrivateKeyring.h"
#include "app/dictation/panel/TakeNoteOutbox.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "base/ManualClock.h"
#include "platform/keychain/FileSecretStore.h"
#include "platform/keychain/SecretServiceStore.h"
#include "platform/keychain/SecretStoreChoice.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <set>

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::RecordingServer;

const char* kNoteCreated = R"({"message":"ok","note":{"id":77,"user_id":5,"title":"t",)"
                           R"("transcript":"x","created_at":"2026-12-17T09:00:00Z"}})";
const char* kService = "com.orvindle.test.cache";
const char* kAccount = "notesCacheEncryptionKey";

class TakeNoteKeyringTest : public test::BackendTest {
protected:
  std::unique_ptr<TakeNoteOutbox> makeOutbox(NotesCacheManager& cache) {
    return std::make_unique<TakeNoteOutbox>(TakeNoteOutbox::Environment{
        *client, cache, notifications, main, [] { return std::optional<int64_t>(5); }, &timers});
  }

  test::TempFolder folder;
  NotificationCenter notifications{main};
  ManualClock timers; // never moved: only send() sends
};

// The application's start with the keyring still locked: the process-wide store is the Secret
// Service all the same, so the cache key reads as unreadable rather than absent, no key is made
// anywhere, and the note that waits under the old key is sent once the keyring is unlocked.
TEST_F(TakeNoteKeyringTest, AKeyringLockedAtStartMakesNoKeyAndTheWaitingNoteIsSentOnceUnlocked) {
  std::atomic<int> postStatus{503};
  server.script([&](const RecordingServer::Recorded&) -> RecordingServer::Reply {
    const int status = postStatus;
    return {status, status == 201 ? kNoteCreated : R"({"error":"not now"})"};
  });
  SecretServiceStore direct;
  {
    // An earlier run, the keyring unlocked: a take waits for the backend.
    SecretStoreCacheKey key(direct, kService, kAccount);
    NotesCacheManager cache(folder.path() / "OrvindleMac", key);
    auto outbox = makeOutbox(cache);
    onMain([&] {
      outbox->add({"waiting-key", 5, R"({"transcript":"waits","title":"waits"})", std::nullopt,
                   "AUDIO", std::nullopt});
      outbox->send(5);
    });
    ASSERT_TRUE(until([&] { return outbox->reason(5).has_value(); }, 30));
    onMain([&] { outbox.reset(); });
  }
  const auto keyBefore = direct.read(kService, kAccount);
  ASSERT_TRUE(keyBefore);

  ASSERT_TRUE(test::lockDefaultCollection());
  SecretStoreCacheKey key(SecretStore::shared(), kService, kAccount);
  NotesCacheManager cache(folder.path() / "OrvindleMac", key);
  EXPECT_EQ(SecretStore::shared().kind(), "secret-service");
  postStatus = 201;
  auto outbox = makeOutbox(cache);
  onMain([&] { outbox->send(5); });
  // The outbox's reads have had their turn on the cache's queue, then their answer on the main
  // one.
  EXPECT_FALSE(cache.writeSealed(folder.path() / "probe.enc", "probe"));
  onMain([] { return 0; });
  EXPECT_EQ(keysSent(), std::vector<std::string>{"waiting-key"}) << "only the earlier run's try";
  std::error_code error;
  EXPECT_FALSE(fs::exists(FileSecretStore::defaultRoot(), error)) << "no key in the file store";

  ASSERT_TRUE(test::unlockDefaultCollection());
  EXPECT_EQ(direct.read(kService, kAccount), keyBefore);
  onMain([&] { outbox->send(5); });
  ASSERT_TRUE(until([&] { return keysSent().size() == 2 && outbox->count(5) == 0; }, 30));
  EXPECT_EQ(keysSent().back(), "waiting-key");
  EXPECT_EQ(direct.read(kService, kAccount), keyBefore);
  for (const auto& f : fs::recursive_directory_iterator(folder.path()))
    EXPECT_EQ(f.path().string().find(".corrupt-"), std::string::npos) << f.path();
  onMain([&] { outbox.reset(); });
}

// Signed in, the session token and the cache key in the keyring, 60 notes waiting: the keyring
// locks once the backend holds 5. The rest wait for the keyring, not for a sign-in, tried again
// at one short pace however long it stays locked; all go soon after the unlock, none twice, and
// their files go once the cache holds their audio.
TEST_F(TakeNoteKeyringTest, ALockWhileNotesGoHoldsThemAndAllGoSoonAfterTheUnlock) {
  constexpr int total = 60;
  KeychainManager sessionKeychain(SecretStore::shared(), "com.orvindle.test.session");
  ASSERT_TRUE(sessionKeychain.save("session-token", KeychainManager::tokenKey));
  std::atomic<int> taken{0};
  std::atomic<bool> locked{false};
  server.script([&](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
    if (r.header("authorization") != "Bearer session-token")
      return {401, R"({"error":"no session"})"};
    const int n = ++taken;
    if (n == 5)
      locked = test::lockDefaultCollection();
    return {201, R"({"message":"ok","note":{"id":)" + std::to_string(100 + n) +
                     R"(,"user_id":5,"title":"t","transcript":"x",)"
                     R"("created_at":"2026-12-17T09:00:00Z"}})"};
  });
  APIClient::Configuration c;
  c.baseURL = server.base();
  APIClient sessionClient(c, sessionKeychain, pool, main);
  SecretStoreCacheKey key(SecretStore::shared(), kService, kAccount);
  NotesCacheManager cache(folder.path() / "OrvindleMac", key);
  ManualClock retries;
  auto outbox = std::make_unique<TakeNoteOutbox>(
      TakeNoteOutbox::Environment{sessionClient, cache, notifications, main,
                                  [] { return std::optional<int64_t>(5); }, &retries});
  onMain([&] {
    for (int i = 0; i < total; ++i)
      outbox->add({"note-" + std::to_string(i), 5,
                   R"({"transcript":"t)" + std::to_string(i) + R"(","title":"t"})", std::nullopt,
                   "AUDIO", std::nullopt});
    outbox->send(5);
  });
  ASSERT_TRUE(until(
      [&] {
        auto why = outbox->reason(5);
        return why && why->waitsForKeyring();
      },
      60));
  ASSERT_TRUE(locked);
  EXPECT_EQ(taken.load(), 5);
  auto line = onMain([&] { return outbox->summary(5); });
  ASSERT_TRUE(line);
  EXPECT_NE(line->find("55 dictations wait"), std::string::npos) << *line;
  EXPECT_NE(line->find("once the keyring is unlocked"), std::string::npos) << *line;
  EXPECT_EQ(line->find("signed in"), std::string::npos) << *line;
  EXPECT_EQ(line->find("log in"), std::string::npos) << *line;

  // Locked for ten minutes: tried again and again, nothing sent, nothing lost.
  for (int i = 0; i < 120; ++i) {
    retries.advanceSeconds(5);
    onMain([] { return 0; });
  }
  EXPECT_EQ(taken.load(), 5);
  EXPECT_EQ(onMain([&] { return outbox->count(5); }), size_t(total - 5));

  ASSERT_TRUE(test::unlockDefaultCollection());
  // The next try comes within the keyring's pace of the unlock (a try already under way may
  // answer "locked" first and set the next one).
  auto allSent = [&] { return taken.load() == total; };
  for (double waited = 0; waited <= 2 * TakeNoteOutbox::keyringRetryDelay && !allSent();
       waited += 0.5) {
    retries.advanceSeconds(0.5);
    until(allSent, 0.5);
  }
  ASSERT_TRUE(until(allSent, 60)) << taken.load() << " of " << total;
  const auto keys = keysSent();
  EXPECT_EQ(keys.size(), size_t(total));
  EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), size_t(total)) << "none twice";
  EXPECT_TRUE(until([&] { return outbox->count(5) == 0; }));
  // The audio of the notes sent while locked goes to the cache at the keyring's pace too.
  auto filesGone = [&] { return fs::is_empty(outbox->folder(5)); };
  for (int i = 0; i < 60 && !until(filesGone, 1); ++i)
    retries.advanceSeconds(TakeNoteOutbox::keyringRetryDelay);
  EXPECT_TRUE(until(filesGone, 1));
  onMain([&] { outbox.reset(); });
}

// A run with no keyring keeps the cache key in the files and a note waits under it; the keyring
// runs at the next start (started meanwhile by another program): the key moves over, so the
// note reads and is sent, and no second key is made.
TEST_F(TakeNoteKeyringTest, AKeyringFoundAtTheNextStartTakesTheCacheKeyAndTheNoteGoes) {
  std::atomic<int> postStatus{503};
  server.script([&](const RecordingServer::Recorded&) -> RecordingServer::Reply {
    const int status = postStatus;
    return {status, status == 201 ? kNoteCreated : R"({"error":"not now"})"};
  });
  const fs::path files = folder.path() / "Keychain";
  const fs::path memory = folder.path() / "secret-store";
  auto run = [&](SecretServiceStore::Presence presence) {
    return std::make_unique<SecretStoreChoice>(
        [presence] { return presence; }, [] { return std::make_unique<SecretServiceStore>(); },
        [files] { return std::make_unique<FileSecretStore>(files); }, memory);
  };
  const char* service = "com.orvindle.test.moved";
  {
    auto store = run(SecretServiceStore::Presence::none);
    SecretStoreCacheKey key(*store, service, kAccount);
    NotesCacheManager cache(folder.path() / "OrvindleMac", key);
    auto outbox = makeOutbox(cache);
    onMain([&] {
      outbox->add({"moved-key", 5, R"({"transcript":"waits","title":"waits"})", std::nullopt,
                   "AUDIO", std::nullopt});
      outbox->send(5);
    });
    ASSERT_TRUE(until([&] { return outbox->reason(5).has_value(); }, 30));
    onMain([&] { outbox.reset(); });
    EXPECT_EQ(store->kind(), "file");
  }
  const auto keyInFiles = FileSecretStore(files).read(service, kAccount);
  ASSERT_TRUE(keyInFiles);

  auto store = run(SecretServiceStore::presence());
  SecretStoreCacheKey key(*store, service, kAccount);
  NotesCacheManager cache(folder.path() / "OrvindleMac", key);
  postStatus = 201;
  auto outbox = makeOutbox(cache);
  onMain([&] { outbox->send(5); });
  ASSERT_TRUE(until([&] { return keysSent().size() == 2 && outbox->count(5) == 0; }, 30));
  EXPECT_EQ(keysSent().back(), "moved-key");
  EXPECT_EQ(store->kind(), "secret-service");
  EXPECT_EQ(SecretServiceStore().read(service, kAccount), keyInFiles) << "one key, moved";
  EXPECT_FALSE(FileSecretStore(files).read(service, kAccount));
  for (const auto& f : fs::recursive_directory_iterator(folder.path()))
    EXPECT_EQ(f.path().string().find(".corrupt-"), std::string::npos) << f.path();
  onMain([&] { outbox.reset(); });
}

} // namespace
} // namespace orv
