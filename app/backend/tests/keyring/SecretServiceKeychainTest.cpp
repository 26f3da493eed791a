// Runs inside scripts/with-private-keyring.sh: a private session bus with an unlocked keyring.

#include "app/backend/tests/KeychainContract.h"
#include "app/backend/tests/keyring/PrivateKeyring.h"
#include "platform/keychain/FileSecretStore.h"
#include "platform/keychain/SecretServiceStore.h"
#include "platform/keychain/SecretStoreChoice.h"

#include <libsecret/secret.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

using namespace orv;
using orv::test::lockDefaultCollection;
using orv::test::SecretBackend;
using orv::test::unlockDefaultCollection;

namespace {

// Counts the items of one location by their schema, straight from the service.
int countItems(SecretStore&, SecretLocation location, const std::string& service,
               const std::string& account) {
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
  g_hash_table_insert(attributes, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
  GError* error = nullptr;
  GList* items =
      secret_service_search_sync(nullptr, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, &error);
  g_hash_table_unref(attributes);
  if (error) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return -1;
  }
  const std::string schema = location == SecretLocation::standard
                                 ? "com.orvindle.Secret"
                                 : "com.orvindle.Secret.DataProtection";
  int n = 0;
  for (GList* l = items; l; l = l->next) {
    GHashTable* attrs = secret_item_get_attributes(static_cast<SecretItem*>(l->data));
    auto* value = static_cast<const char*>(g_hash_table_lookup(attrs, "xdg:schema"));
    n += value && schema == value;
    g_hash_table_unref(attrs);
  }
  g_list_free_full(items, g_object_unref);
  return n;
}

SecretBackend secretServiceBackend() {
  return {"SecretService", [] { return std::make_unique<SecretServiceStore>(); }, countItems};
}

pid_t keyringPid() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus)
    return 0;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "GetConnectionUnixProcessID", g_variant_new("(s)", "org.freedesktop.secrets"),
      G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
  g_object_unref(bus);
  if (!reply)
    return 0;
  guint32 pid = 0;
  g_variant_get(reply, "(u)", &pid);
  g_variant_unref(reply);
  return static_cast<pid_t>(pid);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(SecretServiceStore, KeychainContract,
                         ::testing::Values(secretServiceBackend()), orv::test::backendName);

TEST(SecretServiceChoice, TheRunningUnlockedKeyringIsChosen) {
  EXPECT_TRUE(SecretServiceStore::isAvailable());
  EXPECT_EQ(SecretStore::shared().kind(), "secret-service");
}

TEST(SecretServiceChoice, CallsFromManyThreadsAreSerialisedSafely) {
  SecretServiceStore store;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&store, t] {
      for (int i = 0; i < 5; ++i) {
        std::string account = "acct-" + std::to_string(t);
        EXPECT_TRUE(store.save("com.orvindle.threads", account, std::to_string(i)));
        EXPECT_EQ(store.read("com.orvindle.threads", account), std::to_string(i));
      }
    });
  for (auto& t : threads)
    t.join();
}

// A run that kept its secrets in the files (no keyring ran then) is followed by one that finds
// the keyring: the secrets move over, odd names and the legacy location too, and the next run
// remembers the keyring.
TEST(SecretServiceChoice, AKeyringFoundAfterARunOnFilesTakesTheirSecrets) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "orv-choice-move";
  fs::remove_all(folder);
  FileSecretStore files(folder / "Keychain");
  ASSERT_TRUE(files.save("com.orvindle.move", "authToken", "the-token"));
  ASSERT_TRUE(files.save("com.orvindle.move", "a b/\xc3\xa7", "odd"));
  ASSERT_TRUE(files.saveLegacy("com.orvindle.move", "authToken", "legacy"));
  const fs::path memory = folder / "secret-store";
  { // the earlier run's choice, remembered
    SecretStoreChoice earlier([] { return SecretServiceStore::Presence::none; },
                              [] { return std::make_unique<SecretServiceStore>(); },
                              [&] { return std::make_unique<FileSecretStore>(files.root()); },
                              memory);
    EXPECT_EQ(earlier.kind(), "file");
  }
  auto run = [&] {
    return SecretStoreChoice([] { return SecretServiceStore::presence(); },
                             [] { return std::make_unique<SecretServiceStore>(); },
                             [&] { return std::make_unique<FileSecretStore>(files.root()); },
                             memory);
  };
  {
    SecretStoreChoice next = run();
    EXPECT_EQ(next.readChecked("com.orvindle.move", "authToken").value, "the-token");
    EXPECT_EQ(next.kind(), "secret-service");
  }
  SecretServiceStore direct;
  EXPECT_EQ(direct.read("com.orvindle.move", "authToken"), "the-token");
  EXPECT_EQ(direct.read("com.orvindle.move", "a b/\xc3\xa7"), "odd");
  EXPECT_EQ(direct.readLegacy("com.orvindle.move", "authToken"), "legacy");
  EXPECT_TRUE(files.list().empty()) << "the files hold none of them any more";
  SecretStoreChoice after = run();
  EXPECT_EQ(after.kind(), "secret-service");
  EXPECT_EQ(after.readChecked("com.orvindle.move", "authToken").value, "the-token");
  fs::remove_all(folder);
}

// These run in a keyring of their own (see CMakeLists.txt): they stall or lock it.

TEST(SecretServiceTrouble, AServiceThatStopsAnsweringIsGivenUpOnAfterTheTimeOut) {
  SecretServiceStore store(seconds(1));
  ASSERT_TRUE(store.save("com.orvindle.stall", "authToken", "before"));
  pid_t pid = keyringPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  std::vector<std::function<bool()>> calls = {
      [&] { return store.save("com.orvindle.stall", "authToken", "after"); },
      [&] { return store.read("com.orvindle.stall", "authToken").has_value(); },
      [&] {
        return store.readChecked("com.orvindle.stall", "authToken").status !=
               SecretRead::Status::unreadable;
      },
      [&] { return store.remove("com.orvindle.stall", "authToken"); },
      [&] { return SecretServiceStore::isAvailable(seconds(1)); },
  };
  for (auto& call : calls) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(call());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  }
  ::kill(pid, SIGCONT);
  // The service answers again; the save that timed out may still have reached it.
  auto value = store.read("com.orvindle.stall", "authToken");
  EXPECT_TRUE(value == "before" || value == "after");
}

TEST(SecretServiceTrouble, ALockedCollectionIsNeverUnlockedNorWaitedOn) {
  // A call that waited on an unlock prompt would run into this long time-out.
  SecretServiceStore store(seconds(60));
  ASSERT_TRUE(store.save("com.orvindle.locked", "authToken", "before"));
  EXPECT_EQ(store.readChecked("com.orvindle.locked", "never").status, SecretRead::Status::absent);
  ASSERT_TRUE(lockDefaultCollection());
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(SecretServiceStore::isAvailable());
  EXPECT_FALSE(store.save("com.orvindle.locked", "authToken", "after"));
  EXPECT_EQ(store.read("com.orvindle.locked", "authToken"), std::nullopt);
  // There, but locked: unreadable, never absent (a key store would replace it).
  EXPECT_EQ(store.readChecked("com.orvindle.locked", "authToken").status,
            SecretRead::Status::unreadable);
  EXPECT_FALSE(store.remove("com.orvindle.locked", "authToken"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// A keyring that does not answer yet (still starting, or stalled) is not taken for none: nothing
// is chosen, so no secret goes to the file store, until it answers.
TEST(SecretServiceTrouble, AServiceThatAnswersLateIsWaitedForNotReplacedByFiles) {
  SecretServiceStore direct;
  ASSERT_TRUE(unlockDefaultCollection()); // an earlier case may have locked it
  ASSERT_TRUE(direct.save("com.orvindle.late", "cacheKey", "kept"));
  pid_t pid = keyringPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGSTOP), 0);
  SecretStoreChoice choice;
  EXPECT_EQ(choice.readChecked("com.orvindle.late", "cacheKey").status,
            SecretRead::Status::unreadable);
  EXPECT_FALSE(choice.save("com.orvindle.late", "cacheKey", "replaced"));
  EXPECT_EQ(choice.kind(), "undecided");
  std::error_code error;
  EXPECT_FALSE(std::filesystem::exists(FileSecretStore::defaultRoot(), error));
  ::kill(pid, SIGCONT);
  auto read = choice.readChecked("com.orvindle.late", "cacheKey");
  EXPECT_EQ(read.status, SecretRead::Status::found);
  EXPECT_EQ(read.value, "kept");
  EXPECT_EQ(choice.kind(), "secret-service");
}

// Runs in a keyring of its own whose collection is locked before the process's first secret
// call (see CMakeLists.txt).
TEST(SecretServiceAtStart, ALockedKeyringIsStillTheChoiceAndAnswersOnceUnlocked) {
  SecretServiceStore direct;
  ASSERT_TRUE(direct.save("com.orvindle.start", "cacheKey", "kept"));
  ASSERT_TRUE(lockDefaultCollection());
  SecretStore& shared = SecretStore::shared();
  EXPECT_EQ(shared.kind(), "secret-service");
  EXPECT_EQ(shared.readChecked("com.orvindle.start", "cacheKey").status,
            SecretRead::Status::unreadable);
  EXPECT_FALSE(shared.save("com.orvindle.start", "cacheKey", "replaced"));
  ASSERT_TRUE(unlockDefaultCollection());
  auto read = shared.readChecked("com.orvindle.start", "cacheKey");
  EXPECT_EQ(read.status, SecretRead::Status::found);
  EXPECT_EQ(read.value, "kept");
}

// Runs on a bus that starts the keyring at its first call (see CMakeLists.txt), the running one
// stopped first, as on a desktop where nothing has started it yet: that keyring counts as
// there. Its login keyring opens locked, so the secrets cannot be read yet, which is never
// "absent", and no file store is chosen in its place.
TEST(SecretServiceActivation, AKeyringTheBusStartsCountsAsThere) {
  SecretServiceStore direct;
  ASSERT_TRUE(direct.save("com.orvindle.activation", "authToken", "kept"));
  pid_t pid = keyringPid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  for (int i = 0; i < 200 && keyringPid() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(keyringPid(), 0) << "the keyring did not stop";

  EXPECT_EQ(SecretServiceStore::presence(), SecretServiceStore::Presence::running);
  EXPECT_GT(keyringPid(), 0) << "started by the bus";
  const std::filesystem::path memory =
      std::filesystem::temp_directory_path() / "orv-activation-secret-store";
  SecretStoreChoice choice(
      [] { return SecretServiceStore::presence(); },
      [] { return std::make_unique<SecretServiceStore>(); },
      [] { return std::make_unique<FileSecretStore>(FileSecretStore::defaultRoot()); }, memory);
  EXPECT_EQ(choice.readChecked("com.orvindle.activation", "authToken").status,
            SecretRead::Status::unreadable);
  EXPECT_EQ(choice.kind(), "secret-service");
  std::error_code error;
  EXPECT_FALSE(std::filesystem::exists(FileSecretStore::defaultRoot(), error));
  ASSERT_TRUE(unlockDefaultCollection());
  EXPECT_EQ(choice.readChecked("com.orvindle.activation", "authToken").value, "kept");
}
