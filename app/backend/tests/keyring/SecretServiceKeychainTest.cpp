// Runs inside scripts/with-private-keyring.sh: a private session bus with an unlocked keyring.

#include "app/backend/tests/KeychainContract.h"
#include "platform/keychain/SecretServiceStore.h"

#include <libsecret/secret.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>
#include <vector>

using namespace orv;
using orv::test::SecretBackend;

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

bool lockDefaultCollection() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (!service)
    return false;
  SecretCollection* collection = secret_collection_for_alias_sync(
      service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
  bool ok = false;
  if (collection) {
    GList* objects = g_list_append(nullptr, collection);
    ok = secret_service_lock_sync(service, objects, nullptr, nullptr, &error) > 0;
    g_list_free(objects);
    g_object_unref(collection);
  }
  if (error)
    g_error_free(error);
  g_object_unref(service);
  return ok;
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
