/*
 * Keeps one voice embedding on disk, encrypted under a key held in the secret store. Saving checks
 * the values, packs them into bytes, fetches or makes the key, seals the bytes and replaces the
 * file. Reading goes the other way and stops at the first check that fails, with a reason that
 * loadEmbedding() drops. File and key are useful only together, so the order in which they are
 * written and removed matters throughout.
 */
#include "app/meetings/MeetingOwnerVoiceProfileStore.h"

#include "base/AtomicFile.h"
#include "base/Crypto.h"
#include "base/LocalFile.h"
#include "base/Paths.h"
#include "common/MeetingLiveError.h"
#include "platform/keychain/SecretStore.h"

#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstring>

namespace fs = std::filesystem;

namespace orv {

namespace {

constexpr std::string_view magic = "ORVV";
constexpr uint8_t formatVersion = 1;
constexpr size_t keyBytes = 32;
constexpr size_t headerBytes = 5; // magic and version

const char* const damagedText = "Voice profile is damaged. Record it again.";
const char* const diskText = "Failed to save voice profile to disk.";
const char* const keyText = "Failed to save voice profile encryption key.";

// Least significant byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02
// 01.
void appendUInt32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(char((value >> shift) & 0xFF));
}

uint32_t readUInt32(const uint8_t* bytes) {
  // Each byte is widened to unsigned before its shift; a plain uint8_t would be promoted to int,
  // and a high byte shifted by 24 would reach the sign bit.
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
         uint32_t(bytes[3]) << 24;
}

// read() checks the count again but not that the values are finite, so NaN and infinity are kept
// out here.
bool isStorable(const std::vector<float>& embedding) {
  if (embedding.empty() || embedding.size() > MeetingOwnerVoiceProfileStore::maximumValues)
    return false;
  for (float value : embedding)
    if (!std::isfinite(value))
      return false;
  return true;
}

} // namespace

MeetingOwnerVoiceProfileStore::MeetingOwnerVoiceProfileStore(fs::path directory, fs::path file,
                                                             std::string keychainService,
                                                             SecretStore& secrets)
    : directoryURL_(std::move(directory)), fileURL_(std::move(file)),
      keychainService_(std::move(keychainService)), secrets_(secrets) {}

MeetingOwnerVoiceProfileStore::MeetingOwnerVoiceProfileStore()
    : MeetingOwnerVoiceProfileStore(Paths::storeFolder() / "VoiceProfile",
                                    Paths::storeFolder() / "VoiceProfile" / "owner-voice.orvv",
                                    defaultKeychainService, SecretStore::shared()) {}

// A cheap test of presence: nothing is decrypted, so a damaged file with a key of any length still
// counts. A file system error reads as no profile.
bool MeetingOwnerVoiceProfileStore::hasProfile() const {
  std::error_code error;
  return fs::exists(fileURL_, error) && secrets_.read(keychainService_, keyAccount).has_value();
}

void MeetingOwnerVoiceProfileStore::saveEmbedding(const std::vector<float>& embedding) {
  if (!isStorable(embedding))
    throw MeetingLiveError::helper(damagedText);
  std::string plaintext;
  // Four bytes of count plus four per value, so 256 values give 1028 bytes before sealing.
  plaintext.reserve(4 + 4 * embedding.size());
  appendUInt32(plaintext, uint32_t(embedding.size()));
  for (float value : embedding)
    appendUInt32(plaintext, std::bit_cast<uint32_t>(value));

  // The key comes before any file work: if it cannot be had, the earlier file has not been
  // touched.
  std::string key = loadOrCreateKey();
  auto sealed = Crypto::sealAesGcm(ByteVector(key.begin(), key.end()), plaintext);
  if (!sealed)
    throw MeetingLiveError::helper(damagedText);

  // The header stays outside the seal, so read() can reject a foreign file or another version
  // before it asks for the key.
  std::string bytes(magic);
  bytes.push_back(char(formatVersion));
  bytes.append(sealed->begin(), sealed->end());

  ensureOwnerOnlyFolder(directoryURL_); // best effort: a missing folder fails the write below
  std::error_code error;
  if (!writeFileAtomically(fileURL_, bytes, &error) || ::chmod(fileURL_.c_str(), 0600) != 0)
    throw MeetingLiveError::helper(diskText);
}

std::string MeetingOwnerVoiceProfileStore::loadOrCreateKey() {
  const SecretRead stored = secrets_.readChecked(keychainService_, keyAccount);
  // A found key of another length falls through and is replaced like a missing one, as it could
  // not be used for this cipher setting.
  if (stored.status == SecretRead::Status::found && stored.value.size() == keyBytes)
    return stored.value;
  // A key that is there but could not be read now (locked, late) is never replaced: the
  // profile sealed under it would be lost. The save fails and may be tried again.
  if (stored.status == SecretRead::Status::unreadable)
    throw MeetingLiveError::helper(keyText);
  ByteVector fresh = Crypto::randomBytes(keyBytes);
  if (fresh.size() != keyBytes)
    throw MeetingLiveError::helper(keyText);
  std::string key(fresh.begin(), fresh.end());
  // Stored before it is returned: storeKey() throws on failure, so no file gets sealed under a key
  // that was not kept.
  storeKey(key);
  return key;
}

// One replacing save: when it fails, the old key (and the file sealed under it) stays usable.
void MeetingOwnerVoiceProfileStore::storeKey(const std::string& key) {
  if (!secrets_.save(keychainService_, keyAccount, key))
    throw MeetingLiveError::helper(keyText);
}

void MeetingOwnerVoiceProfileStore::deleteProfile() {
  // The file goes first. If its removal throws, the key is still there and the profile stays
  // readable.
  if (fs::exists(fileURL_))
    fs::remove(fileURL_);
  secrets_.remove(keychainService_, keyAccount);
}

MeetingOwnerVoiceProfileStore::Read MeetingOwnerVoiceProfileStore::read() const {
  auto fail = [](ReadFailure f) { return Read{std::nullopt, f}; };
  // The largest profile is about 16 KB; anything else in its place is set aside.
  LocalFile::Limits limits;
  limits.maxBytes = 64u << 10;
  auto bytes = LocalFile::readOrSetAside(fileURL_, limits, "MeetingOwnerVoice").bytes;
  if (!bytes)
    return fail(ReadFailure::noFile);
  // The size test must come first, since the version check below indexes byte 4.
  if (bytes->size() < headerBytes || std::string_view(*bytes).substr(0, 4) != magic)
    return fail(ReadFailure::badMagic);
  if (uint8_t((*bytes)[4]) != formatVersion)
    return fail(ReadFailure::badVersion);
  auto key = secrets_.read(keychainService_, keyAccount);
  if (!key || key->size() != keyBytes)
    return fail(ReadFailure::noKey);
  auto plain = Crypto::openAesGcm(ByteVector(key->begin(), key->end()),
                                  ByteVector(bytes->begin() + headerBytes, bytes->end()));
  // Opening fails as a whole when the key does not fit or any sealed byte has changed; no partial
  // values come out.
  if (!plain)
    return fail(ReadFailure::badSeal);
  if (plain->size() < 4)
    return fail(ReadFailure::badCount);
  uint32_t count = readUInt32(plain->data());
  // The length must match the count exactly, with neither missing nor trailing bytes: a count of 3
  // needs 16. This also bounds the allocation and the reads below.
  if (count == 0 || count > maximumValues || plain->size() != 4 + 4 * size_t(count))
    return fail(ReadFailure::badCount);
  std::vector<float> values(count);
  for (uint32_t i = 0; i < count; ++i)
    values[i] = std::bit_cast<float>(readUInt32(plain->data() + 4 + 4 * i));
  return {values, std::nullopt};
}

std::optional<std::vector<float>> MeetingOwnerVoiceProfileStore::loadEmbedding() const {
  return read().embedding;
}

} // namespace orv
