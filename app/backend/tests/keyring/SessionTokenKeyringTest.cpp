// Runs inside scripts/with-private-keyring.sh, in a keyring of its own that it locks and unlocks,
// against a real orvindle-server on 127.0.0.1.

#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/LoginRequest.h"
#include "app/backend/NetworkError.h"
#include "app/backend/SessionTokenCheck.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/UserResponse.h"
#include "app/backend/tests/keyring/PrivateKeyring.h"
#include "base/Log.h"
#include "base/SerialQueue.h"
#include "base/WorkerPool.h"
#include "platform/keychain/FileSecretStore.h"
#include "platform/keychain/SecretServiceStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>

namespace orv {
namespace {

namespace fs = std::filesystem;

// All tests here keep their token under this one service name, so what one test leaves behind is
// visible to the next in the same keyring.
const char* kService = "com.orvindle.test.session";

// Each test gets its own server process with one account already signed up, and a client that
// works on the keychain under test. SetUp does not save the sign-up's token, so a test has to call
// signIn before me can succeed. Checks of what is really stored go through direct, past the
// keychain's own memory.
class SecretServiceSession : public ::testing::Test {
protected:
  void SetUp() override {
    Log::setSink([this](const std::string& line) {
      std::lock_guard lock(mutex);
      logLines.push_back(line);
    });
    // Port 0 lets the system choose a free port, which waitForPort then reports. The low argon2
    // costs keep password hashing quick.
    backend = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port", "0", "--db", (data.path() / "db.sqlite3").string(),
                                 "--argon2-ops", "1", "--argon2-mem", "8192"},
        data.path());
    auto port = backend->waitForPort();
    ASSERT_TRUE(port) << backend->output();
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api";
    client = std::make_unique<APIClient>(c, keychain, pool, main);
    auto signedUp = await<AuthResponse>([&](auto done) {
      client->post<AuthResponse>("/api/auth/signup",
                                 SignupRequest{"ann@example.com", "Passw0rd", "Ann", true}, done,
                                 false);
    });
    ASSERT_TRUE(signedUp.ok()) << APIClient::describe(signedUp.error());
  }
  void TearDown() override {
    // The client goes while the pool and queue it was built with still exist. The sink captures
    // this fixture and must be cleared before mutex and logLines are destroyed. The unlock also
    // covers a test that failed while the collection was locked, so the next one does not start
    // with a locked keyring.
    client.reset();
    Log::setSink({});
    test::unlockDefaultCollection();
  }

  template <class T, class Start> Outcome<T> await(Start start) {
    // The callback shares ownership of the promise, so a reply that comes after the time-out still
    // has a valid promise to write to.
    auto promise = std::make_shared<std::promise<Outcome<T>>>();
    auto future = promise->get_future();
    start([promise](Outcome<T> r) { promise->set_value(std::move(r)); });
    // A call that never completes becomes a failed outcome after 30 seconds instead of blocking
    // the whole run.
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      ADD_FAILURE() << "call never completed";
      return Outcome<T>::failure(std::make_exception_ptr(std::runtime_error("hung")));
    }
    return future.get();
  }

  // The sign-in view's order: the token is stored before anything else, its result ignored.
  std::string signIn() {
    auto signedIn = await<AuthResponse>([&](auto done) {
      client->post<AuthResponse>("/api/auth/login", LoginRequest{"ann@example.com", "Passw0rd"},
                                 done, false);
    });
    EXPECT_TRUE(signedIn.ok()) << APIClient::describe(signedIn.error());
    // ASSERT cannot be used in a function that returns a value, so a failed sign-in gives an empty
    // token and the tests assert that it is not empty.
    if (!signedIn.ok())
      return {};
    keychain.save(signedIn.value().token, KeychainManager::tokenKey);
    return signedIn.value().token;
  }

  Outcome<UserResponse> me() {
    return await<UserResponse>([&](auto done) { client->get<UserResponse>("/api/auth/me", done); });
  }

  static bool failedWith(const Outcome<UserResponse>& r, NetworkError::Kind kind) {
    if (r.ok())
      return false;
    // An exception_ptr can only be examined by rethrowing it. An exception of another type ends in
    // the catch-all and counts as no match.
    try {
      std::rethrow_exception(r.error());
    } catch (const NetworkError& e) {
      return e.kind == kind;
    } catch (...) {
    }
    return false;
  }
  static bool isUnauthorized(const Outcome<UserResponse>& r) {
    return failedWith(r, NetworkError::Kind::unauthorized);
  }

  // Whether any file under the private HOME holds the text.
  static bool homeHolds(const std::string& text) {
    std::error_code error;
    for (const auto& f : fs::recursive_directory_iterator(std::getenv("HOME"), error)) {
      if (!f.is_regular_file())
        continue;
      std::ifstream in(f.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The search is for the token's plain bytes, so a copy that is stored encrypted does not
      // count.
      if (bytes.find(text) != std::string::npos)
        return true;
    }
    return false;
  }

  std::vector<std::string> takeLog() {
    std::lock_guard lock(mutex);
    // Leaves the buffer empty, so each call returns just the lines logged since the one before.
    // The lock is the one the sink takes, as lines may arrive from other threads.
    return std::exchange(logLines, {});
  }

  // Members are destroyed in reverse order: the server goes before the folder that holds its
  // database, and the client before the keychain, pool and queue.
  test::TempFolder data;
  std::unique_ptr<test::ServerProcess> backend;
  SecretServiceStore direct;
  KeychainManager keychain{SecretStore::shared(), kService};
  WorkerPool pool{2};
  SerialQueue main{"main"};
  std::unique_ptr<APIClient> client;
  std::mutex mutex;
  std::vector<std::string> logLines;
};

// Signed in while the keyring is locked: the session works from memory, no file and no log line
// holds the token, and it is in the keyring once the keyring is unlocked; sign-out clears both.
TEST_F(SecretServiceSession, ASignInWhileLockedWorksAndIsStoredOnceUnlocked) {
  ASSERT_TRUE(test::lockDefaultCollection());
  const std::string token = signIn();
  ASSERT_FALSE(token.empty());
  EXPECT_EQ(SecretStore::shared().kind(), "secret-service");
  // Asks only that the keyring gives out no token, without fixing whether it reports the entry as
  // absent or unreadable.
  EXPECT_EQ(direct.readChecked(kService, KeychainManager::tokenKey).valueIfFound(), std::nullopt);

  auto whileLocked = me();
  ASSERT_TRUE(whileLocked.ok()) << APIClient::describe(whileLocked.error());
  ASSERT_TRUE(whileLocked.value().user);
  EXPECT_EQ(whileLocked.value().user->email, "ann@example.com");
  // A second call shows that the held token is not used up by the first.
  EXPECT_TRUE(me().ok());
  std::error_code error;
  EXPECT_FALSE(fs::exists(FileSecretStore::defaultRoot(), error)) << "no token in the file store";
  EXPECT_FALSE(homeHolds(token)) << "the token is in no file";
  auto lines = takeLog();
  // The save and both calls ran while the keyring was locked, yet the notice must appear exactly
  // once.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("until the keyring unlocks") != std::string::npos;
                          }),
            1);

  ASSERT_TRUE(test::unlockDefaultCollection());
  EXPECT_TRUE(me().ok());
  // Read after a completed call: the token has to be in the keyring by the time that call is done,
  // not at the very moment of the unlock.
  EXPECT_EQ(direct.read(kService, KeychainManager::tokenKey), token);
  auto later = takeLog();
  // takeLog emptied the buffer earlier, so the lines from the locked phase are joined with the
  // later ones to search both for the token.
  lines.insert(lines.end(), later.begin(), later.end());
  for (const auto& line : lines)
    EXPECT_EQ(line.find(token), std::string::npos) << "the token is never logged";

  EXPECT_TRUE(keychain.remove(KeychainManager::tokenKey));
  EXPECT_EQ(direct.readChecked(kService, KeychainManager::tokenKey).status,
            SecretRead::Status::absent);
  // A copy still held in memory would let this call succeed, even with the keyring entry gone.
  EXPECT_TRUE(isUnauthorized(me()));
}

// Signed in and out again while the keyring stays locked: the held token goes with the
// sign-out, and the unlocked keyring never receives it.
TEST_F(SecretServiceSession, ASignOutWhileLockedDropsTheHeldToken) {
  ASSERT_TRUE(test::lockDefaultCollection());
  ASSERT_FALSE(signIn().empty());
  ASSERT_TRUE(me().ok());
  // The result is left open while the keyring is locked; what counts is that the next call goes
  // out without a token. The test sends the server no sign-out, so the unauthorized answer has to
  // come from this side.
  keychain.remove(KeychainManager::tokenKey);
  EXPECT_TRUE(isUnauthorized(me()));

  ASSERT_TRUE(test::unlockDefaultCollection());
  // Asked again after the unlock, because a held token that was still waiting to be written would
  // show up now, either in this call or in the direct read below.
  EXPECT_TRUE(isUnauthorized(me()));
  EXPECT_EQ(direct.readChecked(kService, KeychainManager::tokenKey).status,
            SecretRead::Status::absent);
}

// Signed in, then the keyring locks: the token cannot be read, which is no sign-out. The press's
// check keeps its last answer and a call waits for the keyring rather than asking for a sign-in.
TEST_F(SecretServiceSession, ALockedKeyringIsNoSignOut) {
  ASSERT_FALSE(signIn().empty());
  // Built after the sign-in, so its first answer is stored and there is a known state to fall back
  // on.
  SessionTokenCheck check(SessionTokenCheck::keychainReader(keychain), seconds(30),
                          SessionTokenCheck::keychainWrites(keychain));
  EXPECT_EQ(check.answer(), SessionTokenCheck::Answer::stored);
  ASSERT_TRUE(test::lockDefaultCollection());
  EXPECT_EQ(check.answer(), SessionTokenCheck::Answer::unreadable);
  // answer reports the failed read as it is, while hasToken stays true on the strength of the
  // earlier stored answer.
  EXPECT_TRUE(check.hasToken());
  // This token was saved while the keyring was open, so unlike after a sign-in under lock the call
  // cannot go ahead. It must fail as keyringLocked and not as unauthorized, which would ask for a
  // new sign-in.
  EXPECT_TRUE(failedWith(me(), NetworkError::Kind::keyringLocked));

  ASSERT_TRUE(test::unlockDefaultCollection());
  // The same check object recovers after the unlock, with no new sign-in and no rebuilding.
  EXPECT_EQ(check.answer(), SessionTokenCheck::Answer::stored);
  EXPECT_TRUE(me().ok());
}

} // namespace
} // namespace orv
