#pragma once

#include "app/meetings/MeetingOwnerVoiceProfileStoring.h"

#include <filesystem>
#include <string>

namespace orv {

class SecretStore;

// The owner's voice embedding in one file, sealed with AES-256-GCM under a key that lives in
// the secret store (account "owner-voice-key"). File: "ORVV", version byte 1, then the sealed
// box (nonce, ciphertext, tag) of a little-endian count and that many little-endian floats:
// 37 + 4n bytes. Folder 0700, file 0600, replaced whole. No lock: callers own the thread.
class MeetingOwnerVoiceProfileStore final : public MeetingOwnerVoiceProfileStoring {
public:
  static constexpr const char* keyAccount = "owner-voice-key";
  static constexpr const char* defaultKeychainService = "com.orvindle.mac.voice-profile";
  static constexpr size_t maximumValues = 4096;

  // Reads that find the file unusable; loadEmbedding() gives nothing for each.
  enum class ReadFailure { noFile, noKey, badMagic, badVersion, badSeal, badCount };

  MeetingOwnerVoiceProfileStore(std::filesystem::path directory, std::filesystem::path file,
                                std::string keychainService, SecretStore& secrets);
  // $XDG_DATA_HOME/OrvindleMac/VoiceProfile/owner-voice.orvv, the default service, the
  // process-wide secret store.
  MeetingOwnerVoiceProfileStore();

  bool hasProfile() const override;
  std::optional<std::vector<float>> loadEmbedding() const override;
  // Throws MeetingLiveError::helper with the user's text on any failure.
  void saveEmbedding(const std::vector<float>& embedding) override;
  // Throws std::filesystem::filesystem_error when the file cannot be removed (the key stays).
  void deleteProfile() override;

  // The stored embedding, or why it cannot be read.
  struct Read {
    std::optional<std::vector<float>> embedding;
    std::optional<ReadFailure> failure;
  };
  Read read() const;

  const std::filesystem::path& directoryURL() const { return directoryURL_; }
  const std::filesystem::path& fileURL() const { return fileURL_; }
  const std::string& keychainService() const { return keychainService_; }

private:
  std::string loadOrCreateKey();
  void storeKey(const std::string& key);

  const std::filesystem::path directoryURL_;
  const std::filesystem::path fileURL_;
  const std::string keychainService_;
  SecretStore& secrets_;
};

} // namespace orv
