#include "app/backend/HeldTokenKeeper.h"
#include "app/backend/tests/KeychainContract.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "platform/keychain/FileSecretStore.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/keychain/SecretServiceStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace orv;
using orv::test::SecretBackend;

namespace {

fs::path freshFolder(const std::string& name) {
  auto p = fs::temp_directory_path() / ("orv-keychain-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(p);
  return p;
}

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st.st_mode & 07777;
}

int countFiles(SecretStore& store, SecretLocation location, const std::string& service,
               const std::string& account) {
  auto& files = static_cast<FileSecretStore&>(store);
  return fs::exists(files.fileFor(location, service, account)) ? 1 : 0;
}

SecretBackend fileBackend() {
  return {"File",
          [] { return std::make_unique<FileSecretStore>(freshFolder("contract") / "Keychain"); },
          countFiles};
}

} // namespace

INSTANTIATE_TEST_SUITE_P(FileStore, KeychainContract, ::testing::Values(fileBackend()),
                         orv::test::backendName);

TEST(FileSecretStore, FoldersAreOwnerOnlyAndFilesTooAndNothingLeftBehind) {
  auto root = freshFolder("modes") / "Keychain";
  FileSecretStore store(root);
  ASSERT_TRUE(store.save("com.orvindle.mac", "authToken", "secret"));
  ASSERT_TRUE(store.saveLegacy("com.orvindle.mac", "authToken", "old"));
  auto file = store.fileFor(SecretLocation::standard, "com.orvindle.mac", "authToken");
  EXPECT_EQ(modeOf(root), 0700u);
  EXPECT_EQ(modeOf(file.parent_path()), 0700u);
  EXPECT_EQ(modeOf(file.parent_path().parent_path()), 0700u);
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(modeOf(store.fileFor(SecretLocation::dataProtection, "com.orvindle.mac", "authToken")),
            0600u);
  // No temporary files stay beside the secret.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST(FileSecretStore, NamesCannotLeaveTheStoreFolder) {
  auto root = freshFolder("names") / "Keychain";
  FileSecretStore store(root);
  for (std::string name : {"..", "../../escape", "/etc/passwd", "a/../../b"}) {
    auto file = store.fileFor(SecretLocation::standard, name, name);
    auto rel = fs::relative(file.lexically_normal(), root);
    EXPECT_FALSE(rel.empty() || *rel.begin() == "..") << name;
    EXPECT_EQ(std::distance(rel.begin(), rel.end()), 3) << name;
  }
}

TEST(FileSecretStore, AFailedSaveKeepsThePreviousValue) {
  auto root = freshFolder("failed-save") / "Keychain";
  FileSecretStore store(root);
  ASSERT_TRUE(store.save("svc", "authToken", "old-token"));
  // A file-size limit makes the write of a larger value fail half-way (root is bound by it too).
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool ok = store.save("svc", "authToken", std::string(4096, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(ok);
  EXPECT_EQ(store.read("svc", "authToken"), "old-token");
  auto folder = store.fileFor(SecretLocation::standard, "svc", "authToken").parent_path();
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(KeychainManager, AFailedSaveNeverDeletesTheOldValue) {
  ScriptedSecretStore store;
  KeychainManager keychain(store, "com.orvindle.mac");
  ASSERT_TRUE(keychain.save("old", "authToken"));
  store.failSaves = true;
  EXPECT_FALSE(keychain.save("new", "authToken"));
  EXPECT_EQ(store.read("com.orvindle.mac", "authToken"), "old");
  EXPECT_EQ(store.removeCalls, 0);
}

namespace {

struct LogCapture {
  LogCapture() {
    Log::setSink([this](const std::string& line) {
      std::lock_guard lock(mutex);
      lines.push_back(line);
    });
  }
  ~LogCapture() { Log::setSink({}); }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
  }
  std::mutex mutex;
  std::vector<std::string> lines;
};

} // namespace

// A sign-in while the keyring is locked: the token is held for this run, said once in the log
// (never the token itself), not tried again while reads are unreadable, and stored at the first
// read that the store answers.
TEST(KeychainManager, ATokenTheStoreRefusesIsHeldUntilTheStoreAnswersAgain) {
  ScriptedSecretStore store;
  KeychainManager keychain(store, "com.orvindle.mac");
  LogCapture log;
  store.failSaves = true;
  store.failReads = true;
  EXPECT_FALSE(keychain.save("first-token", KeychainManager::tokenKey));
  EXPECT_FALSE(keychain.save("second-token", KeychainManager::tokenKey));
  const int savesWhileLocked = store.saveCalls;
  EXPECT_EQ(keychain.read(KeychainManager::tokenKey), "second-token");
  EXPECT_EQ(keychain.read(KeychainManager::tokenKey), "second-token");
  EXPECT_EQ(store.saveCalls, savesWhileLocked) << "no save while reads are unreadable";
  auto lines = log.take();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("until the keyring unlocks"), std::string::npos) << lines[0];

  // Reads answer again but saves still fail: the token stays held.
  store.failReads = false;
  EXPECT_EQ(keychain.read(KeychainManager::tokenKey), "second-token");
  EXPECT_EQ(store.count(SecretLocation::standard), 0u);

  store.failSaves = false;
  EXPECT_EQ(keychain.read(KeychainManager::tokenKey), "second-token");
  EXPECT_EQ(store.read("com.orvindle.mac", "authToken"), "second-token");
  const int savesAfter = store.saveCalls;
  EXPECT_EQ(keychain.read(KeychainManager::tokenKey), "second-token");
  EXPECT_EQ(store.saveCalls, savesAfter) << "stored once, then read from the store";
  auto later = log.take();
  ASSERT_EQ(later.size(), 1u);
  EXPECT_NE(later[0].find("now stored"), std::string::npos) << later[0];
  lines.insert(lines.end(), later.begin(), later.end());
  for (const auto& line : lines)
    EXPECT_EQ(line.find("-token"), std::string::npos) << line;
}

// Sign-out and a refused session both remove the token: the held copy goes too and is never
// stored afterwards; other accounts are never held.
TEST(KeychainManager, ARemovalDropsTheHeldTokenAndOnlyTheTokenIsHeld) {
  ScriptedSecretStore store;
  KeychainManager keychain(store, "com.orvindle.mac");
  store.failSaves = true;
  store.failRemoves = true;
  keychain.save("held-token", KeychainManager::tokenKey);
  EXPECT_FALSE(keychain.remove(KeychainManager::tokenKey)) << "the store's own answer";
  EXPECT_EQ(keychain.read(KeychainManager::tokenKey), std::nullopt);
  store.failSaves = false;
  EXPECT_EQ(keychain.read(KeychainManager::tokenKey), std::nullopt);
  EXPECT_EQ(store.count(SecretLocation::standard), 0u);

  store.failSaves = true;
  EXPECT_FALSE(keychain.save("access", "integration_gmail_access_token"));
  EXPECT_EQ(keychain.read("integration_gmail_access_token"), std::nullopt);
}

// The token check weighs the application's own sign-in and sign-out over a read of the store
// that began before them: every save of the token, kept or held, and every removal counts.
TEST(KeychainManager, TheTokensWritesAreNumberedAndSayWhetherATokenIsLeft) {
  ScriptedSecretStore store;
  KeychainManager keychain(store, "com.orvindle.mac");
  auto write = [&] {
    const auto w = keychain.lastTokenWrite();
    return std::pair(w.count, w.stored);
  };
  EXPECT_EQ(write(), std::pair(uint64_t(0), false));
  keychain.save("token", KeychainManager::tokenKey);
  EXPECT_EQ(write(), std::pair(uint64_t(1), true));
  store.failSaves = true;
  keychain.save("held", KeychainManager::tokenKey);
  EXPECT_EQ(write(), std::pair(uint64_t(2), true)) << "held in memory: read back";
  keychain.save("access", "integration_gmail_access_token");
  EXPECT_EQ(write(), std::pair(uint64_t(2), true)) << "not the session token";
  EXPECT_TRUE(keychain.remove(KeychainManager::tokenKey));
  EXPECT_EQ(write(), std::pair(uint64_t(3), false));
  store.failRemoves = true;
  keychain.save("token", KeychainManager::tokenKey);
  keychain.remove(KeychainManager::tokenKey);
  EXPECT_EQ(write(), std::pair(uint64_t(5), false))
      << "signed out in this run, though a locked keyring keeps its copy";
}

TEST(KeychainManager, MigrationWhoseSaveFailsStillGivesTheValueAndKeepsTheLegacyCopy) {
  ScriptedSecretStore store;
  KeychainManager keychain(store, "com.orvindle.mac");
  ASSERT_TRUE(store.saveLegacy("com.orvindle.mac", "authToken", "legacy"));
  store.failSaves = true;
  EXPECT_EQ(keychain.migrateFromDataProtectionKeychain("authToken"), "legacy");
  EXPECT_EQ(store.readLegacy("com.orvindle.mac", "authToken"), "legacy");
  store.failSaves = false;
  EXPECT_EQ(keychain.migrateFromDataProtectionKeychain("authToken"), "legacy");
  EXPECT_EQ(store.count(SecretLocation::dataProtection), 0u);
  EXPECT_EQ(keychain.read("authToken"), "legacy");
}

TEST(KeychainManager, FailedDeleteReportsFalse) {
  ScriptedSecretStore store;
  KeychainManager keychain(store, "com.orvindle.mac");
  store.failRemoves = true;
  EXPECT_FALSE(keychain.remove("authToken"));
}

TEST(KeychainManager, SharedUsesTheBundleIdentifierAndTheInstalledStore) {
  ScriptedSecretStore store;
  SecretStore::installShared(&store);
  auto& keychain = KeychainManager::shared();
  EXPECT_EQ(keychain.service(), ORV_BUNDLE_ID);
  EXPECT_STREQ(KeychainManager::tokenKey, "authToken");
  EXPECT_TRUE(keychain.save("t", KeychainManager::tokenKey));
  EXPECT_EQ(store.read(ORV_BUNDLE_ID, "authToken"), "t");
  SecretStore::installShared(nullptr);
}

TEST(SecretServiceStore, NotAvailableWithoutASessionBusAndNothingIsLaunched) {
  auto runtime = freshFolder("no-bus");
  fs::create_directories(runtime);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_FALSE(SecretServiceStore::isAvailable());
  ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (runtime / "none").string()).c_str(), 1);
  EXPECT_FALSE(SecretServiceStore::isAvailable());
}

// A sign-in held while the keyring is locked is stored once the keyring opens, with no call of
// the application reading the token meanwhile; nothing is read while none is held.
TEST(HeldTokenKeeper, StoresTheHeldTokenOnceTheKeyringOpens) {
  ScriptedSecretStore store;
  KeychainManager keychain(store, "com.orvindle.mac");
  ManualClock clock;
  HeldTokenKeeper keeper(keychain, clock, clock, seconds(5));
  keeper.start();
  clock.advanceSeconds(5);
  EXPECT_EQ(store.saveCalls, 0) << "nothing held: nothing stored";

  store.failSaves = true; // locked
  keychain.save("held-token", KeychainManager::tokenKey);
  EXPECT_TRUE(keychain.holdsToken());
  clock.advanceSeconds(5);
  EXPECT_TRUE(keychain.holdsToken());
  store.failSaves = false; // unlocked
  clock.advanceSeconds(5);
  EXPECT_FALSE(keychain.holdsToken());
  EXPECT_EQ(store.read("com.orvindle.mac", "authToken"), "held-token");
}
