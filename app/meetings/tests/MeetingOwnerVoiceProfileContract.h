/*
 * Provides one set of voice profile tests that can run against different secret stores. A concrete
 * fixture derives from the class, returns its store from secrets() and passes its own name to the
 * macro, which expands into the tests. A profile is split over two places, a sealed file in a
 * temporary folder and its key in the secret store, and the tests damage or remove each of them
 * separately. SetUp has to fill in the paths before make() is called, and TearDown clears both
 * places.
 */
#pragma once

#include "app/meetings/MeetingOwnerVoiceProfileStore.h"
#include "base/AtomicFile.h"
#include "base/Crypto.h"
#include "common/MeetingLiveError.h"
#include "platform/keychain/SecretStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <limits>

namespace orv {

// The voice profile's behaviour on any secret store; each store's test runs it.
class VoiceProfileContract : public ::testing::Test {
protected:
  // Unlike the folder, this name is the same for every test, so a key left behind would be found
  // by the next one. With a store that outlives the process, two runs at the same time would also
  // share the key.
  static constexpr const char* service = "com.orvindle.test.voice-profile";

  void SetUp() override {
    // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern has to
    // be a writable string and not a temporary or a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-voice.XXXXXX").string();
    base = ::mkdtemp(pattern.data());
    // Only the path is set here and the folder is not created. The first save has to make it, and
    // a test then checks that its mode is 0700.
    folder = base / "VoiceProfile";
    // The file starts with five plain bytes, "ORVV" and the version 1, followed by the AES-GCM
    // box: a 12-byte nonce, the encrypted data and a 16-byte tag. The data is a 4-byte count,
    // lowest byte first, and then 4 bytes for each float. That makes 5 + 12 + 4 + 16 = 37 bytes
    // besides the values, so two floats give 45 and the largest profile, 4096 floats, gives
    // 16,421.
    file = folder / "owner-voice.orvv";
  }
  void TearDown() override {
    // Calls the virtual secrets(), so the derived fixture's store must still be usable here. A
    // member of that fixture is, because GoogleTest runs TearDown before it destroys the object. A
    // derived class that overrides TearDown has to call this one, or the key stays behind.
    secrets().remove(service, MeetingOwnerVoiceProfileStore::keyAccount);
    std::filesystem::remove_all(base);
  }
  // Each call within a test must lead to the same stored secrets. The profile store writes its key
  // through this reference, and the fixture reads, replaces and removes that key through later
  // calls.
  virtual SecretStore& secrets() = 0;

  // Needs the paths from SetUp. Nothing has been saved at this point, so a read straight
  // afterwards reports that there is no file.
  MeetingOwnerVoiceProfileStore make() {
    return MeetingOwnerVoiceProfileStore(folder, file, service, secrets());
  }
  // Turns the outcome into text so that a single comparison checks the exception type, its kind
  // and its message. A meeting error of another kind and a call that does not throw each give
  // their own words, which then show up in the failure output. Exceptions of other types pass
  // through and fail the test.
  template <class F> static std::string helperMessage(F f) {
    try {
      f();
    } catch (const MeetingLiveError& e) {
      return e.kind == MeetingLiveError::Kind::helper ? e.message : "other meeting error";
    }
    return "no error";
  }
  // Reads the secret store directly and not through the profile store, so a test sees what was
  // really saved. It is empty before the first accepted save and after deletion. A save leaves 32
  // bytes here, also when a 16-byte key was there before, and a second save keeps the same key.
  std::optional<std::string> key() {
    return secrets().read(service, MeetingOwnerVoiceProfileStore::keyAccount);
  }

  // base is the unique temporary directory and the only one of the three that SetUp creates;
  // folder and file lie inside it, so removing base clears them too.
  std::filesystem::path base, folder, file;
};

// Use it once for each fixture, after the class is complete, since TEST_F needs the fixture's
// name. The reader test follows the order of the checks: magic, version, seal, count. Changing
// byte 20 or cutting off the last byte breaks the seal, as both lie behind the five plain bytes.
// To reach the count check, the test seals its own data with the real key: a count of 3 followed
// by 8 bytes, room for only two floats. The good bytes are then written back, which shows that the
// failed reads left the key intact.
#define VOICE_PROFILE_CONTRACT_TESTS(Fixture)                                                      \
  TEST_F(Fixture, StoresUpTo4096FiniteValues) {                                                    \
    auto store = make();                                                                           \
    const float nan = std::numeric_limits<float>::quiet_NaN();                                     \
    const float inf = std::numeric_limits<float>::infinity();                                      \
    for (auto bad : {std::vector<float>{}, std::vector<float>(4097, 0.5f),                         \
                     std::vector<float>{1, nan, 2}, std::vector<float>{inf}}) {                    \
      EXPECT_EQ(helperMessage([&] { store.saveEmbedding(bad); }),                                  \
                "Voice profile is damaged. Record it again.");                                     \
    }                                                                                              \
    EXPECT_FALSE(key()) << "no key made for refused input";                                        \
    EXPECT_FALSE(std::filesystem::exists(file));                                                   \
    std::vector<float> full(4096);                                                                 \
    for (size_t i = 0; i < full.size(); ++i)                                                       \
      full[i] = float(i) * -0.25f;                                                                 \
    store.saveEmbedding(full);                                                                     \
    EXPECT_EQ(std::filesystem::file_size(file), 37u + 4u * 4096u);                                 \
    EXPECT_EQ(store.loadEmbedding(), full);                                                        \
    ASSERT_TRUE(key());                                                                            \
    EXPECT_EQ(key()->size(), 32u);                                                                 \
  }                                                                                                \
  TEST_F(Fixture, FileLayoutPermissionsAndFreshNonces) {                                           \
    auto store = make();                                                                           \
    store.saveEmbedding({1.5f, -2});                                                               \
    auto first = readWholeFile(file);                                                              \
    ASSERT_TRUE(first);                                                                            \
    EXPECT_EQ(first->size(), 37u + 8u);                                                            \
    EXPECT_EQ(first->substr(0, 5), std::string("ORVV\x01"));                                       \
    auto keyBefore = key();                                                                        \
    store.saveEmbedding({1.5f, -2});                                                               \
    EXPECT_NE(readWholeFile(file), first) << "a new nonce each time";                              \
    EXPECT_EQ(key(), keyBefore);                                                                   \
    struct stat st {};                                                                             \
    ::stat(file.c_str(), &st);                                                                     \
    EXPECT_EQ(st.st_mode & 0777, 0600u);                                                           \
    ::stat(folder.c_str(), &st);                                                                   \
    EXPECT_EQ(st.st_mode & 0777, 0700u);                                                           \
  }                                                                                                \
  TEST_F(Fixture, HasProfileNeedsFileAndKey) {                                                     \
    auto store = make();                                                                           \
    EXPECT_FALSE(store.hasProfile());                                                              \
    store.saveEmbedding({1});                                                                      \
    EXPECT_TRUE(store.hasProfile());                                                               \
    auto saved = key();                                                                            \
    secrets().remove(service, MeetingOwnerVoiceProfileStore::keyAccount);                          \
    EXPECT_FALSE(store.hasProfile()) << "file without key";                                        \
    EXPECT_EQ(store.read().failure, MeetingOwnerVoiceProfileStore::ReadFailure::noKey);            \
    secrets().save(service, MeetingOwnerVoiceProfileStore::keyAccount, *saved);                    \
    std::filesystem::remove(file);                                                                 \
    EXPECT_FALSE(store.hasProfile()) << "key without file";                                        \
    store.deleteProfile();                                                                         \
    EXPECT_FALSE(key()) << "deleting without a file removes the key";                              \
  }                                                                                                \
  TEST_F(Fixture, AShortKeyIsReplaced) {                                                           \
    auto store = make();                                                                           \
    ASSERT_TRUE(                                                                                   \
        secrets().save(service, MeetingOwnerVoiceProfileStore::keyAccount, std::string(16, 'k'))); \
    store.saveEmbedding({3});                                                                      \
    ASSERT_TRUE(key());                                                                            \
    EXPECT_EQ(key()->size(), 32u);                                                                 \
    EXPECT_EQ(store.loadEmbedding(), (std::vector<float>{3}));                                     \
  }                                                                                                \
  TEST_F(Fixture, TheReaderChecksEveryPart) {                                                      \
    using F = MeetingOwnerVoiceProfileStore::ReadFailure;                                          \
    auto store = make();                                                                           \
    EXPECT_EQ(store.read().failure, F::noFile);                                                    \
    store.saveEmbedding({1, 2});                                                                   \
    std::string good = *readWholeFile(file);                                                       \
    auto withBytes = [&](std::string bytes) {                                                      \
      writeFileAtomically(file, bytes);                                                            \
      return store.read().failure;                                                                 \
    };                                                                                             \
    EXPECT_EQ(withBytes("ORV"), F::badMagic);                                                      \
    EXPECT_EQ(withBytes("XRVV" + good.substr(4)), F::badMagic);                                    \
    EXPECT_EQ(withBytes(good.substr(0, 4) + "\x02" + good.substr(5)), F::badVersion);              \
    std::string flipped = good;                                                                    \
    flipped[20] ^= 1;                                                                              \
    EXPECT_EQ(withBytes(flipped), F::badSeal);                                                     \
    EXPECT_EQ(withBytes(good.substr(0, good.size() - 1)), F::badSeal);                             \
    auto k = *key();                                                                               \
    auto box = *Crypto::sealAesGcm(ByteVector(k.begin(), k.end()),                                 \
                                   std::string("\x03\0\0\0", 4) + std::string(8, '\0'));           \
    EXPECT_EQ(withBytes("ORVV\x01" + std::string(box.begin(), box.end())), F::badCount);           \
    EXPECT_EQ(withBytes(good), std::nullopt);                                                      \
    EXPECT_EQ(store.loadEmbedding(), (std::vector<float>{1, 2}));                                  \
    store.deleteProfile();                                                                         \
    EXPECT_FALSE(std::filesystem::exists(file));                                                   \
    EXPECT_FALSE(store.hasProfile());                                                              \
  }

} // namespace orv
