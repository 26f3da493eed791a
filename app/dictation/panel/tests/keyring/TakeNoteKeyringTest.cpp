// Runs inside scripts/with-private-keyring.sh: a private session bus with a GNOME Keyring of its
// own, which this test locks and unlocks.

#include "app/backend/tests/APIClientSupport.h"
#include "app/backend/tests/keyring/PrivateKeyring.h"
#include "app/dictation/panel/TakeNoteOutbox.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "base/ManualClock.h"
#include "platform/keychain/FileSecretStore.h"
#include "platform/keychain/SecretServiceStore.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>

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

} // namespace
} // namespace orv
