/*
 * Runs a shared set of voice profile tests against secrets kept in files, then checks failures
 * that need a store whose reads and saves can be made to fail on demand. The two fixtures derive
 * from the same contract class and differ in what secrets() hands back. Two of the scripted tests
 * save a profile, switch a failure on, try a second save, then switch it off and check that the
 * old key and the old profile are intact.
 */
#include "MeetingOwnerVoiceProfileContract.h"

#include "platform/keychain/FileSecretStore.h"
#include "platform/keychain/ScriptedSecretStore.h"

using namespace orv;

namespace {

class FileStoreProfile : public VoiceProfileContract {
protected:
  SecretStore& secrets() override {
    // Built on first use and then kept, so repeated calls within a test reach the same store.
    if (!files)
      files = std::make_unique<FileSecretStore>(base / "Keychain");
    return *files;
  }
  std::unique_ptr<FileSecretStore> files;
};

VOICE_PROFILE_CONTRACT_TESTS(FileStoreProfile)

class ScriptedStoreProfile : public VoiceProfileContract {
protected:
  SecretStore& secrets() override { return scripted; }
  ScriptedSecretStore scripted;
};

TEST_F(ScriptedStoreProfile, AFailingKeySaveKeepsTheOldKeyAndProfile) {
  auto store = make();
  store.saveEmbedding({1, 2, 3});
  // The store answers that no key is kept, so a new one is made, and saving it fails.
  auto oldKey = scripted.read(service, MeetingOwnerVoiceProfileStore::keyAccount);
  scripted.failSaves = true;
  // "Absent" is an answer, unlike a failed read: it lets the save go on to make a new key, which
  // then runs into failSaves.
  scripted.readsAbsent = true;
  EXPECT_EQ(helperMessage([&] {
              store.saveEmbedding({4, 5});
            }),
            "Failed to save voice profile encryption key.");
  scripted.readsAbsent = false;
  EXPECT_EQ(scripted.read(service, MeetingOwnerVoiceProfileStore::keyAccount), oldKey);
  EXPECT_EQ(store.loadEmbedding(), (std::vector<float>{1, 2, 3}));
}

TEST_F(ScriptedStoreProfile, AKeyThatCannotBeReadIsNeverReplaced) {
  auto store = make();
  store.saveEmbedding({1, 2, 3});
  auto oldKey = scripted.read(service, MeetingOwnerVoiceProfileStore::keyAccount);
  // Comparing this count later shows that no write of a key was even tried; comparing the key
  // alone could miss one that failed.
  const int saves = scripted.saveCalls;
  scripted.failReads = true; // locked or late: the key may well be there
  EXPECT_EQ(helperMessage([&] {
              store.saveEmbedding({4, 5});
            }),
            "Failed to save voice profile encryption key.");
  EXPECT_EQ(scripted.saveCalls, saves);
  scripted.failReads = false;
  EXPECT_EQ(scripted.read(service, MeetingOwnerVoiceProfileStore::keyAccount), oldKey);
  EXPECT_EQ(store.loadEmbedding(), (std::vector<float>{1, 2, 3}));
  // Once readable again, the same key seals the next save.
  store.saveEmbedding({4, 5});
  EXPECT_EQ(scripted.read(service, MeetingOwnerVoiceProfileStore::keyAccount), oldKey);
  EXPECT_EQ(store.loadEmbedding(), (std::vector<float>{4, 5}));
}

TEST_F(ScriptedStoreProfile, AFileThatCannotBeRemovedKeepsTheKey) {
  auto store = make();
  store.saveEmbedding({1});
  // A non-empty folder where the file was cannot be removed, whoever runs the test.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "inner");
  EXPECT_THROW(store.deleteProfile(), std::filesystem::filesystem_error);
  EXPECT_TRUE(store.hasProfile());
}

TEST_F(ScriptedStoreProfile, AFolderThatCannotBeMadeFailsTheSave) {
  // The temporary stream closes at the end of this statement, so blocker is a regular file on disk
  // before the save. No folder can be made beneath a regular file.
  std::ofstream(base / "blocker") << "a file where the folder should be";
  MeetingOwnerVoiceProfileStore store(base / "blocker" / "VoiceProfile",
                                      base / "blocker" / "VoiceProfile" / "owner-voice.orvv",
                                      service, secrets());
  EXPECT_EQ(helperMessage([&] { store.saveEmbedding({1}); }),
            "Failed to save voice profile to disk.");
}

} // namespace
