#pragma once

// The keychain's edge cases as one table, run against every secret store backend: each test
// executable instantiates KeychainContract with the backends it can reach.

#include "app/backend/KeychainManager.h"
#include "platform/keychain/SecretStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace orv::test {

struct SecretBackend {
  std::string name;
  std::function<std::unique_ptr<SecretStore>()> make;
  // How many items the backend holds for (location, service, account): proves "exactly one".
  std::function<int(SecretStore&, SecretLocation, const std::string&, const std::string&)> count;
};

inline void PrintTo(const SecretBackend& backend, std::ostream* os) {
  *os << backend.name;
}

inline std::string backendName(const ::testing::TestParamInfo<SecretBackend>& info) {
  return info.param.name;
}

struct KeychainCase {
  const char* name;
  // Runs against a manager over a fresh service; `store` is the backend underneath.
  std::function<void(KeychainManager& keychain, SecretStore& store, const SecretBackend& b)> run;
};

inline const std::vector<KeychainCase>& keychainCases() {
  using L = SecretLocation;
  static const std::vector<KeychainCase> cases = {
      {"round trip",
       [](KeychainManager& k, SecretStore&, const SecretBackend&) {
         EXPECT_TRUE(k.save("tok-1", "authToken"));
         EXPECT_EQ(k.read("authToken"), "tok-1");
       }},
      {"saving twice leaves one item with the second value",
       [](KeychainManager& k, SecretStore& s, const SecretBackend& b) {
         EXPECT_TRUE(k.save("first", "authToken"));
         EXPECT_TRUE(k.save("second", "authToken"));
         EXPECT_EQ(k.read("authToken"), "second");
         EXPECT_EQ(b.count(s, L::standard, k.service(), "authToken"), 1);
       }},
      {"deleting what was never saved returns true",
       [](KeychainManager& k, SecretStore&, const SecretBackend&) {
         EXPECT_TRUE(k.remove("never"));
       }},
      {"reading what was never saved gives nothing",
       [](KeychainManager& k, SecretStore&, const SecretBackend&) {
         EXPECT_EQ(k.read("never"), std::nullopt);
       }},
      {"delete then read gives nothing",
       [](KeychainManager& k, SecretStore& s, const SecretBackend& b) {
         ASSERT_TRUE(k.save("tok", "authToken"));
         EXPECT_TRUE(k.remove("authToken"));
         EXPECT_EQ(k.read("authToken"), std::nullopt);
         EXPECT_EQ(b.count(s, L::standard, k.service(), "authToken"), 0);
       }},
      {"an empty text reads back empty, not as nothing",
       [](KeychainManager& k, SecretStore&, const SecretBackend&) {
         EXPECT_TRUE(k.save("", "authToken"));
         EXPECT_EQ(k.read("authToken"), std::string());
       }},
      {"an item only in the legacy location migrates once",
       [](KeychainManager& k, SecretStore& s, const SecretBackend& b) {
         ASSERT_TRUE(s.saveLegacy(k.service(), "authToken", "old-token"));
         EXPECT_EQ(k.read("authToken"), std::nullopt);
         EXPECT_EQ(k.migrateFromDataProtectionKeychain("authToken"), "old-token");
         EXPECT_EQ(k.read("authToken"), "old-token");
         EXPECT_EQ(s.readLegacy(k.service(), "authToken"), std::nullopt);
         EXPECT_EQ(b.count(s, L::dataProtection, k.service(), "authToken"), 0);
         EXPECT_EQ(k.migrateFromDataProtectionKeychain("authToken"), std::nullopt);
       }},
      {"a value in the default location leaves the legacy copy untouched",
       [](KeychainManager& k, SecretStore& s, const SecretBackend&) {
         ASSERT_TRUE(s.saveLegacy(k.service(), "authToken", "legacy"));
         ASSERT_TRUE(k.save("current", "authToken"));
         EXPECT_EQ(k.read("authToken"), "current");
         EXPECT_EQ(s.readLegacy(k.service(), "authToken"), "legacy");
       }},
      {"migrating with nothing anywhere gives nothing and changes nothing",
       [](KeychainManager& k, SecretStore& s, const SecretBackend& b) {
         EXPECT_EQ(k.migrateFromDataProtectionKeychain("authToken"), std::nullopt);
         EXPECT_EQ(b.count(s, L::standard, k.service(), "authToken"), 0);
       }},
      {"bytes that are not UTF-8 read as nothing",
       [](KeychainManager& k, SecretStore& s, const SecretBackend&) {
         ASSERT_TRUE(s.save(k.service(), "authToken", std::string("\xff\xfe", 2)));
         EXPECT_EQ(k.read("authToken"), std::nullopt);
         ASSERT_TRUE(s.saveLegacy(k.service(), "other", std::string("\xc3", 1)));
         EXPECT_EQ(k.migrateFromDataProtectionKeychain("other"), std::nullopt);
         EXPECT_TRUE(s.readLegacy(k.service(), "other").has_value()); // left in place
       }},
      {"accounts and services stay apart, whatever their characters",
       [](KeychainManager& k, SecretStore& s, const SecretBackend&) {
         const std::vector<std::string> accounts = {
             "a", "a/b", "../a", ".", "", "integration_gmail_access_token", "zürich", "%41", "A"};
         for (size_t i = 0; i < accounts.size(); ++i)
           ASSERT_TRUE(k.save("v" + std::to_string(i), accounts[i])) << accounts[i];
         for (size_t i = 0; i < accounts.size(); ++i)
           EXPECT_EQ(k.read(accounts[i]), "v" + std::to_string(i)) << accounts[i];
         // The same account under another service (the notes cache keeps its key that way).
         EXPECT_EQ(s.read(k.service() + ".notes-cache", "a"), std::nullopt);
         ASSERT_TRUE(s.save(k.service() + ".notes-cache", "a", "key"));
         EXPECT_EQ(k.read("a"), "v0");
       }},
      {"a long multi-line token survives unchanged",
       [](KeychainManager& k, SecretStore&, const SecretBackend&) {
         std::string token = "eyJhbGciOi.\n" + std::string(4000, 'x') + "\t🙂";
         ASSERT_TRUE(k.save(token, "authToken"));
         EXPECT_EQ(k.read("authToken"), token);
       }},
  };
  return cases;
}

class KeychainContract : public ::testing::TestWithParam<SecretBackend> {};

TEST_P(KeychainContract, EdgeCases) {
  const SecretBackend& backend = GetParam();
  auto store = backend.make();
  int n = 0;
  for (const auto& c : keychainCases()) {
    SCOPED_TRACE(c.name);
    // A fresh service per case keeps the cases independent on a shared backend.
    KeychainManager keychain(*store, "com.orvindle.test." + std::to_string(::getpid()) + "." +
                                         std::to_string(n++));
    c.run(keychain, *store, backend);
  }
}

} // namespace orv::test

using orv::test::KeychainContract;
