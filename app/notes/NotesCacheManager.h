#pragma once

#include "app/backend/Note.h"
#include "app/backend/NoteSourceContext.h"
#include "app/backend/ProfileImageResponse.h"
#include "app/backend/User.h"
#include "app/backend/UserResponse.h"
#include "app/notes/NotesCacheKeyStore.h"
#include "base/SerialQueue.h"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace orv {

// The signed-in user's notes list, the source application of notes made here and note audio,
// each sealed with AES-256-GCM (nonce || ciphertext || tag) under one key in the secret store.
// Files live owner-only in the store folder; every write is atomic.
class NotesCacheManager {
public:
  static constexpr const char* keychainAccount = "notesCacheEncryptionKey";
  // The secret store's service for the key: the bundle identifier with ".cache" appended.
  static std::string keychainService();

  // The process-wide cache over the store folder and the secret store.
  static NotesCacheManager& shared();

  // `folder` is the product folder ("OrvindleMac"). With `sourceStorageDirectory` and
  // `sourceEncryptionKey`, the sources file lives there and is sealed with that key.
  NotesCacheManager(std::filesystem::path folder, NotesCacheKeyStore& keys,
                    std::optional<std::filesystem::path> sourceStorageDirectory = std::nullopt,
                    std::optional<ByteVector> sourceEncryptionKey = std::nullopt);
  NotesCacheManager(const NotesCacheManager&) = delete;
  NotesCacheManager& operator=(const NotesCacheManager&) = delete;

  SerialQueue& queue() { return queue_; }

  // On the caller's thread. Empty on any failure.
  std::vector<Note> loadNotes(int64_t userId);
  // Returns at once; sealed and written on the queue, in submission order.
  void saveNotes(std::vector<Note> notes, int64_t userId);
  // Runs on the queue and waits, after the saves already queued (a pending save would otherwise
  // write the list again): removes the sealed list and its older plain-text form.
  void clearCache(int64_t userId);
  // Runs on the queue and waits: removes the user's audio folder and the older flat audio files.
  void clearAudio(int64_t userId);
  // Runs on the queue and waits; true when the sources file was written.
  bool saveNoteSource(const NoteSourceContext& source, int64_t noteId, int64_t userId);
  // Runs on the queue and waits: fills a blank `sourceApp` from the stored sources.
  std::vector<Note> applyingSources(std::vector<Note> notes);
  // On the queue; `done` gets the result on the queue's thread.
  void saveAudio(std::string bytes, int64_t noteId, int64_t userId, std::function<void(bool)> done);
  void loadAudio(int64_t noteId, int64_t userId,
                 std::function<void(std::optional<std::string>)> done);
  void deleteAudio(int64_t noteId, int64_t userId);
  bool hasAudio(int64_t noteId, int64_t userId);

  // A file of the user's sealed the way the cache seals its own, for what others keep beside it
  // (the take notes waiting for the backend). Both run on the queue and wait. Reading gives
  // nothing for a missing file or while the key cannot be read (the file is left as it is, and
  // `keyUnreadable` says so), and sets aside one that is damaged, over `maxBytes` or does not
  // open with the key.
  std::optional<std::string> readSealed(const std::filesystem::path& file,
                                        size_t maxBytes = 64u << 20, bool* keyUnreadable = nullptr);
  bool writeSealed(const std::filesystem::path& file, std::string_view plaintext);
  // The take notes of one account of one server (BackendAddress::canonical) that wait for the
  // backend: one file for all, as older versions kept them.
  std::filesystem::path outboxFileURL(const std::string& server, int64_t userId);
  // Their folder, one pair of files per note; made owner-only.
  std::filesystem::path outboxFolderURL(const std::string& server, int64_t userId);
  // An account's outbox as earlier versions named it, by the account alone: no server is known
  // for its notes, so they go only where the user sends them. Its folder, and its one file of
  // the older form.
  std::filesystem::path earlierOutboxFolderURL(int64_t userId);
  std::filesystem::path earlierOutboxFileURL(int64_t userId);

  std::filesystem::path cacheFileURL(int64_t userId);
  std::filesystem::path sourcesFileURL(int64_t userId);
  std::filesystem::path audioDirectory(int64_t userId);

private:
  std::optional<ByteVector> encryptionKey();
  std::optional<ByteVector> sourceKey();
  std::optional<ByteVector> encrypt(std::string_view plaintext, const ByteVector& key);
  std::optional<std::string> decrypt(const std::string& sealed, const ByteVector& key);
  std::map<std::string, NoteSourceContext> readSources(int64_t userId, const ByteVector& key);
  void setAsideFilesOfLostKey();
  void resealOutboxes(const ByteVector& from, const ByteVector& to);
  template <class F> auto onQueueWaiting(F work) -> decltype(work());

  std::filesystem::path folder_;
  NotesCacheKeyStore& keys_;
  std::optional<std::filesystem::path> sourceStorageDirectory_;
  std::optional<ByteVector> sourceEncryptionKey_;
  std::mutex keyMutex_;
  std::optional<ByteVector> lastKey_; // the key last read, to carry waiting notes to a new one
  bool keyUnreadable_ = false;        // said once in the log until it reads again
  // Last member: destroyed first, so queued work finishes while the rest still exists.
  SerialQueue queue_;
};

} // namespace orv
