/*
 * Seals and opens the per-user files of notes, note sources, note audio and waiting take notes.
 * Saves and deletions run on one serial queue, in the order they were queued; some callers wait
 * for the result and others go on. loadNotes and hasAudio read on the caller's thread instead. The
 * shared key comes from encryptionKey on every use, and that call may also make a key, seal the
 * outboxes again and set lost files aside. Without a key nothing is written and sealed files stay
 * in place. A damaged notes or sources file is moved aside and reads as empty.
 */
#include "app/notes/NotesCacheManager.h"

#include "app/notes/SecretStoreCacheKey.h"
#include "base/AtomicFile.h"
#include "base/LocalFile.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/StrictJson.h"

#include "platform/keychain/SecretStore.h"

#include <algorithm>
#include <future>
#include <sys/stat.h>

namespace orv {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr const char* tag = "NotesCacheManager";
// A 12-byte nonce and a 16-byte tag: sealing an empty text gives exactly these 28 bytes, so
// anything shorter cannot be a sealed file.
constexpr size_t minimumSealedSize = 12 + 16;

// A cache is rebuilt from the backend, so a file past these is set aside rather than held.
LocalFile::Limits cacheLimits() {
  LocalFile::Limits limits;
  limits.maxBytes = 32u << 20;
  return limits;
}
// Checked against jsonTreeCost before decoding, because a file within the 32 MiB limit can still
// grow much larger once parsed into a tree.
constexpr size_t cacheTreeCost = 96u << 20;

LocalFile::Limits audioLimits() {
  LocalFile::Limits limits;
  limits.maxBytes = 1u << 30;
  return limits;
}

// Borrows the bytes without copying: the view is valid only while the vector lives and is not
// resized.
std::string_view asText(const ByteVector& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

std::string NotesCacheManager::keychainService() {
  return std::string(ORV_BUNDLE_ID) + ".cache";
}

NotesCacheManager& NotesCacheManager::shared() {
  // Declared before the cache, which keeps a reference to it: statics are destroyed in reverse
  // order, so the key store outlives the cache.
  static SecretStoreCacheKey key(SecretStore::shared(), keychainService(), keychainAccount);
  static NotesCacheManager cache(Paths::dataHome() / "OrvindleMac", key);
  return cache;
}

// Touches neither the disk nor the key store; folders are made when a path is first asked for. The
// key store is held by reference and must outlive this object.
NotesCacheManager::NotesCacheManager(fs::path folder, NotesCacheKeyStore& keys,
                                     std::optional<fs::path> sourceStorageDirectory,
                                     std::optional<ByteVector> sourceEncryptionKey)
    : folder_(std::move(folder)), keys_(keys),
      sourceStorageDirectory_(std::move(sourceStorageDirectory)),
      sourceEncryptionKey_(std::move(sourceEncryptionKey)), queue_("notescache") {}

// Queues the work behind what already waits and blocks until its result is there, which lets
// callers capture their locals by reference. An exception from the work is thrown again on the
// calling thread. Called on the queue itself, the work runs at once, ahead of anything queued.
template <class F> auto NotesCacheManager::onQueueWaiting(F work) -> decltype(work()) {
  if (queue_.isCurrent())
    return work(); // already on the queue: waiting would wait on itself
  std::packaged_task<decltype(work())()> task(std::move(work));
  auto result = task.get_future();
  queue_.post([&task] { task(); });
  return result.get();
}

// Makes the store folder as a side effect, so the paths derived from this one can count on it.
// User 7 gets "notes_cache_7.enc"; setAsideFilesOfLostKey recognises the file by that prefix and
// ending.
fs::path NotesCacheManager::cacheFileURL(int64_t userId) {
  ensureOwnerOnlyFolder(folder_);
  ::chmod(folder_.c_str(), 0700); // also on a folder that existed before
  return folder_ / ("notes_cache_" + std::to_string(userId) + ".enc");
}

fs::path NotesCacheManager::sourcesFileURL(int64_t userId) {
  // A separate source folder is used as given and is not created here; only the default goes
  // through cacheFileURL, which makes the store folder.
  fs::path dir =
      sourceStorageDirectory_ ? *sourceStorageDirectory_ : cacheFileURL(userId).parent_path();
  return dir / ("note_sources_" + std::to_string(userId) + ".enc");
}

namespace {

// resealOutboxes finds the waiting notes by this prefix, so a file or folder named otherwise would
// stay sealed under the old key.
constexpr const char* outboxPrefix = "take_note_outbox_";

// A server's part of an outbox's name: its address may hold any character, so a digest of it.
std::string serverTag(const std::string& server) {
  // The first 16 hex digits are 8 bytes of the digest: a fixed length of plain characters that
  // suits a file name.
  return Crypto::hex(Crypto::sha256(server)).substr(0, 16);
}

} // namespace

fs::path NotesCacheManager::outboxFileURL(const std::string& server, int64_t userId) {
  return cacheFileURL(userId).parent_path() /
         (outboxPrefix + serverTag(server) + "_" + std::to_string(userId) + ".enc");
}

fs::path NotesCacheManager::outboxFolderURL(const std::string& server, int64_t userId) {
  auto dir = cacheFileURL(userId).parent_path() /
             (outboxPrefix + serverTag(server) + "_" + std::to_string(userId));
  ensureOwnerOnlyFolder(dir);
  return dir;
}

// Unlike outboxFolderURL, this only names the folder and does not create it, so a caller can still
// see whether an earlier outbox exists.
fs::path NotesCacheManager::earlierOutboxFolderURL(int64_t userId) {
  return cacheFileURL(userId).parent_path() / (outboxPrefix + std::to_string(userId));
}

fs::path NotesCacheManager::earlierOutboxFileURL(int64_t userId) {
  return cacheFileURL(userId).parent_path() / (outboxPrefix + std::to_string(userId) + ".enc");
}

std::optional<std::string> NotesCacheManager::readSealed(const fs::path& file, size_t maxBytes,
                                                         bool* keyUnreadable) {
  if (keyUnreadable)
    *keyUnreadable = false;
  return onQueueWaiting([&]() -> std::optional<std::string> {
    std::error_code ec;
    // Looks at the entry itself, without following a link. Checking before asking for the key
    // means that a missing file never causes a new key to be made.
    if (!fs::exists(fs::symlink_status(file, ec)))
      return std::nullopt;
    auto key = encryptionKey();
    if (!key) {
      if (keyUnreadable)
        *keyUnreadable = true;
      return std::nullopt; // perhaps readable later: left as it is
    }
    LocalFile::Limits limits;
    limits.maxBytes = maxBytes;
    auto bytes = LocalFile::readOrSetAside(file, limits, tag).bytes;
    if (!bytes)
      return std::nullopt;
    // Opened where it was read: a large file is never held twice.
    if (bytes->size() >= minimumSealedSize && Crypto::openAesGcmInPlace(*key, *bytes))
      return bytes;
    Log::line(tag, "A sealed file does not open with the stored key; set aside");
    // Moved, not deleted: the content stays on disk while the name becomes free for the next
    // write.
    moveAside(file);
    return std::nullopt;
  });
}

// False when no key is available, when sealing fails or when the write fails. Only the last fills
// in the error code, so a log line without a reason points to the key or the sealing.
bool NotesCacheManager::writeSealed(const fs::path& file, std::string_view plaintext) {
  return onQueueWaiting([&]() -> bool {
    auto key = encryptionKey();
    auto sealed = key ? encrypt(plaintext, *key) : std::nullopt;
    std::error_code ec;
    if (sealed && writeFileAtomically(file, asText(*sealed), &ec))
      return true;
    Log::line(tag, "A sealed file was not written" + (ec ? ": " + ec.message() : std::string()));
    return false;
  });
}

// Creates the folders when they are missing, so even a mere query such as hasAudio leaves an empty
// folder behind.
fs::path NotesCacheManager::audioDirectory(int64_t userId) {
  auto dir = folder_ / "NoteAudio" / ("user_" + std::to_string(userId));
  std::error_code ec;
  if (!fs::exists(dir, ec)) {
    ensureOwnerOnlyFolder(folder_ / "NoteAudio");
    ensureOwnerOnlyFolder(dir);
  }
  return dir;
}

// Files sealed under a key that is no longer stored cannot be opened again. They are moved
// aside, not overwritten, before a new key is made, so nothing is destroyed without a trace.
void NotesCacheManager::setAsideFilesOfLostKey() {
  std::error_code ec;
  // Collected first and moved after the walk, so the folders do not change under the iterator.
  std::vector<fs::path> sealed;
  for (const auto& dir : {folder_, sourceStorageDirectory_.value_or(folder_)}) {
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
      auto name = it->path().filename().string();
      // Outboxes and audio do not match these prefixes: the former are handled by resealOutboxes,
      // and the latter stay where they are.
      if (!name.ends_with(".enc") ||
          !(name.starts_with("notes_cache_") || name.starts_with("note_sources_")))
        continue;
      // An older plain-text cache needs no key: it stays for the migration.
      auto bytes = LocalFile::read(it->path(), cacheLimits()).bytes;
      // Sealed bytes are not valid JSON, so whatever parses is taken for the older plain form. A
      // file that cannot be read is left alone too.
      if (bytes && !json::accept(*bytes))
        sealed.push_back(it->path());
    }
  }
  if (sealed.empty())
    return;
  Log::line(tag, "Encryption key missing; sealed files of the lost key are set aside");
  for (const auto& p : sealed)
    moveAside(p);
}

// Waiting take notes are the one thing the backend cannot give back: sealed under a key this
// process read before, they are sealed again under the new one rather than left unreadable.
void NotesCacheManager::resealOutboxes(const ByteVector& from, const ByteVector& to) {
  std::error_code ec;
  // The list is complete before the first rewrite, since replacing files during the walk would
  // change the folders being walked.
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // The first part of the relative path decides: "take_note_outbox_7/a.enc" is taken up, while
    // "NoteAudio" does not match and is not entered.
    const auto rel = it->path().lexically_relative(folder_);
    if (rel.begin() == rel.end() || !rel.begin()->string().starts_with(outboxPrefix))
      it.disable_recursion_pending();
    else if (it->path().filename().string().ends_with(".enc") &&
             it->symlink_status().type() == fs::file_type::regular)
      files.push_back(it->path());
  }
  size_t moved = 0;
  for (const auto& file : files) {
    auto bytes = LocalFile::read(file, audioLimits()).bytes;
    // Bytes that do not open with the old key are left untouched on disk; opening in place changes
    // only the copy in memory.
    if (!bytes || bytes->size() < minimumSealedSize || !Crypto::openAesGcmInPlace(from, *bytes))
      continue;
    auto sealed = encrypt(*bytes, to);
    // Adds one only when both sealing and writing succeed. After a failure the file keeps its old
    // seal, because the write replaces it whole or not at all.
    moved += sealed && writeFileAtomically(file, asText(*sealed));
  }
  if (!files.empty())
    Log::line(tag, std::to_string(moved) + " waiting take files sealed again under the new key");
}

// Asks the key store on every call, so a key that was removed is noticed at the next use; lastKey_
// serves only to carry the outboxes over. Found gives the key, failed gives nothing and changes no
// file, and notFound makes a new key.
std::optional<ByteVector> NotesCacheManager::encryptionKey() {
  // loadNotes comes here on its caller's thread while queued work may do the same. Without the
  // lock both could find no key and each store one, and files sealed under the first would be
  // lost. The mutex is not recursive, so nothing called below may ask for the key again.
  std::lock_guard lock(keyMutex_);
  auto read = keys_.readKey();
  if (read.status == NotesCacheKeyStore::Status::found) {
    if (keyUnreadable_)
      Log::line(tag, "The cache key can be read again");
    keyUnreadable_ = false;
    lastKey_ = read.key;
    return read.key;
  }
  if (read.status == NotesCacheKeyStore::Status::failed) {
    // Never replace a key we merely could not read: the cache waits for it.
    if (!keyUnreadable_)
      Log::line(tag, "The cache key could not be read (locked, refused or no answer); the cache "
                     "waits for it and makes no new key");
    keyUnreadable_ = true;
    return std::nullopt;
  }
  auto key = Crypto::randomBytes(32);
  // Stored before its first use and before any file is touched, so a refusal here leaves the disk
  // as it was.
  if (key.size() != 32 || !keys_.storeKey(key)) {
    // A key that could not be kept is never used: nothing sealed under it could be opened later.
    if (!keyUnreadable_)
      Log::line(tag, "No cache key is stored and a new one could not be kept (locked or "
                     "refused); the cache waits for its key store");
    keyUnreadable_ = true;
    return std::nullopt;
  }
  Log::line(tag, "No cache key is stored; a new one was made");
  // Needs the old key, so it comes before lastKey_ is replaced. In a process that has not read a
  // key before, there is nothing to open the outboxes with and they stay as they are.
  if (lastKey_)
    resealOutboxes(*lastKey_, key);
  lastKey_ = key;
  keyUnreadable_ = false;
  setAsideFilesOfLostKey();
  return key;
}

// A source key given at construction bypasses the key store, so the sources then work even while
// the shared key cannot be read.
std::optional<ByteVector> NotesCacheManager::sourceKey() {
  return sourceEncryptionKey_ ? sourceEncryptionKey_ : encryptionKey();
}

std::optional<ByteVector> NotesCacheManager::encrypt(std::string_view plaintext,
                                                     const ByteVector& key) {
  auto sealed = Crypto::sealAesGcm(key, plaintext);
  if (!sealed)
    Log::line(tag, "Encryption failed: the key was refused");
  return sealed;
}

std::optional<std::string> NotesCacheManager::decrypt(const std::string& sealed,
                                                      const ByteVector& key) {
  // Keeps the nonce and tag from being read past the end of a short file; exactly 28 bytes pass
  // and open to an empty text.
  if (sealed.size() < minimumSealedSize) {
    Log::line(tag, "Decryption failed: the sealed data is too short");
    return std::nullopt;
  }
  auto plain = Crypto::openAesGcmText(key, sealed);
  if (!plain)
    Log::line(tag, "Decryption failed: authentication failed");
  return plain;
}

// Does not wait for the queue, so a save that is still pending is not seen and the earlier list
// may be returned.
std::vector<Note> NotesCacheManager::loadNotes(int64_t userId) {
  auto file = cacheFileURL(userId);
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec)))
    return {};
  auto key = encryptionKey();
  if (!key) {
    Log::line(tag, "Failed to get encryption key — cache not loaded");
    return {};
  }
  auto read = LocalFile::readOrSetAside(file, cacheLimits(), tag);
  auto& bytes = read.bytes;
  if (!bytes) {
    if (!read.damaged())
      Log::line(tag, "Load failed: the file could not be read");
    return {};
  }
  auto plain = decrypt(*bytes, *key);
  // Measured on the text before decoding, so an oversized list is never built in memory.
  if (plain && jsonTreeCost(*plain) > cacheTreeCost) {
    LocalFile::setAside(file, tag, "its notes would take too much memory");
    return {};
  }
  // Either another key sealed the file or it is the older plain form, and only decoding the raw
  // bytes as notes tells which.
  if (!plain) {
    if (jsonTreeCost(*bytes) > cacheTreeCost) {
      LocalFile::setAside(file, tag, "it would take too much memory");
      return {};
    }
    // An older cache was plain JSON: read it and seal it again.
    auto legacy = decodeJson<std::vector<Note>>(*bytes);
    if (!legacy) {
      // Kept for a later look; the next save starts a new file instead of overwriting it.
      Log::line(tag, "Load failed: the cache does not open with the stored key; set aside");
      moveAside(file);
      return {};
    }
    Log::line(tag, "Migrating legacy unencrypted cache");
    // Only queued: the list is returned at once, and the sealed form replaces the plain file at
    // the same path later.
    saveNotes(*legacy, userId);
    return *legacy;
  }
  auto notes = decodeJson<std::vector<Note>>(*plain);
  if (!notes) {
    Log::line(tag, "Load failed: " + notes.error->description() + "; set aside");
    moveAside(file);
    return {};
  }
  return *notes;
}

void NotesCacheManager::saveNotes(std::vector<Note> notes, int64_t userId) {
  // The task owns its copy of the list, so the caller may go on changing its own. Of several saves
  // queued for a user, the last one stays on disk.
  queue_.post([this, notes = std::move(notes), userId] {
    auto key = encryptionKey();
    if (!key) {
      Log::line(tag, "Failed to get encryption key — cache not saved");
      return;
    }
    std::string text;
    // One note that cannot be encoded gives up the whole save, and the previous file remains.
    try {
      text = toJson(notes).dump(2);
    } catch (const EncodeError& e) {
      Log::line(tag, std::string("Save failed: ") + e.what());
      return;
    }
    auto sealed = encrypt(text, *key);
    if (!sealed) {
      Log::line(tag, "Encryption returned nil — cache not saved");
      return;
    }
    std::error_code ec;
    if (!writeFileAtomically(cacheFileURL(userId), asText(*sealed), &ec))
      Log::line(tag, "Save failed: " + ec.message());
  });
}

// An absent file is no error for remove, and other failures are ignored, so clearing twice does no
// harm.
void NotesCacheManager::clearCache(int64_t userId) {
  onQueueWaiting([&] {
    auto file = cacheFileURL(userId);
    std::error_code ec;
    fs::remove(file, ec);
    // The same name with its ending swapped: "notes_cache_7.enc" becomes "notes_cache_7.json".
    fs::remove(fs::path(file).replace_extension(".json"), ec);
  });
}

void NotesCacheManager::clearAudio(int64_t userId) {
  onQueueWaiting([&] {
    std::error_code ec;
    fs::remove_all(audioDirectory(userId), ec);
    std::vector<fs::path> flat;
    for (auto it = fs::directory_iterator(folder_ / "NoteAudio", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
      if (it->path().filename().string().starts_with("note_"))
        flat.push_back(it->path());
    for (const auto& p : flat)
      fs::remove_all(p, ec);
  });
}

// Keys are note ids in decimal text. Callers run this on the queue, which keeps it from
// overlapping a write of the same file.
std::map<std::string, NoteSourceContext> NotesCacheManager::readSources(int64_t userId,
                                                                        const ByteVector& key) {
  auto bytes = LocalFile::readOrSetAside(sourcesFileURL(userId), cacheLimits(), tag).bytes;
  if (!bytes)
    return {};
  auto damaged = [&] {
    Log::line(tag, "Note sources do not open with the stored key or are damaged; set aside");
    moveAside(sourcesFileURL(userId));
    return std::map<std::string, NoteSourceContext>();
  };
  auto plain = decrypt(*bytes, key);
  if (!plain || jsonTreeCost(*plain) > cacheTreeCost)
    return damaged();
  auto j = parseJson(*plain);
  std::map<std::string, NoteSourceContext> map;
  if (!j || !j->is_object())
    return damaged();
  for (const auto& [id, value] : j->items()) {
    // One entry that does not decode condemns the whole file: it is moved aside and an empty map
    // returned, so the next saveNoteSource starts afresh.
    auto source = decodeJsonValue<NoteSourceContext>(value);
    if (!source)
      return damaged();
    map[id] = *source;
  }
  return map;
}

bool NotesCacheManager::saveNoteSource(const NoteSourceContext& source, int64_t noteId,
                                       int64_t userId) {
  // Reading, changing and writing form one queue task; two saves run side by side could each drop
  // the other's entry.
  return onQueueWaiting([&]() -> bool {
    auto key = sourceKey();
    if (!key)
      return false;
    auto map = readSources(userId, *key);
    // A second source for the same note replaces the first.
    map[std::to_string(noteId)] = source; // its JSON form leaves the web host out
    json j = json::object();
    try {
      for (const auto& [id, s] : map)
        j[id] = toJson(s);
    } catch (const EncodeError&) {
      return false;
    }
    auto sealed = encrypt(j.dump(2), *key);
    return sealed && writeFileAtomically(sourcesFileURL(userId), asText(*sealed));
  });
}

std::vector<Note> NotesCacheManager::applyingSources(std::vector<Note> notes) {
  return onQueueWaiting([&]() -> std::vector<Note> {
    auto key = sourceKey();
    if (!key)
      return notes;
    // Each user's file is read at most once per call, and an empty result is remembered as well.
    std::map<int64_t, std::map<std::string, NoteSourceContext>> byUser;
    for (auto& note : notes) {
      auto it = byUser.find(note.userId);
      if (it == byUser.end())
        it = byUser.emplace(note.userId, readSources(note.userId, *key)).first;
      auto entry = it->second.find(std::to_string(note.id));
      if (entry != it->second.end())
        note = note.applyingSourceContext(entry->second);
    }
    return notes;
  });
}

// `done` is called whether or not the save succeeded, on the queue's thread. It may call the
// waiting methods, which then run directly.
void NotesCacheManager::saveAudio(std::string bytes, int64_t noteId, int64_t userId,
                                  std::function<void(bool)> done) {
  queue_.post([this, bytes = std::move(bytes), noteId, userId, done = std::move(done)] {
    auto key = encryptionKey();
    auto sealed = key ? encrypt(bytes, *key) : std::nullopt;
    bool ok = false;
    if (sealed) {
      auto file = audioDirectory(userId) / ("note_" + std::to_string(noteId) + ".m4a.enc");
      ok = writeFileAtomically(file, asText(*sealed));
      if (!ok)
        Log::line(tag, "Audio save failed");
    }
    if (done)
      done(ok);
  });
}

// A missing file, an unavailable key and data that does not open all give nothing. The audio file
// is left in place in each case.
void NotesCacheManager::loadAudio(int64_t noteId, int64_t userId,
                                  std::function<void(std::optional<std::string>)> done) {
  queue_.post([this, noteId, userId, done = std::move(done)] {
    std::optional<std::string> result;
    if (auto key = encryptionKey()) {
      auto file = audioDirectory(userId) / ("note_" + std::to_string(noteId) + ".m4a.enc");
      if (auto bytes = LocalFile::read(file, audioLimits()).bytes)
        result = decrypt(*bytes, *key);
    }
    if (done)
      done(std::move(result));
  });
}

// Queued behind earlier saves, so a pending saveAudio of the same note cannot bring the file back
// afterwards.
void NotesCacheManager::deleteAudio(int64_t noteId, int64_t userId) {
  queue_.post([this, noteId, userId] {
    std::error_code ec;
    fs::remove(audioDirectory(userId) / ("note_" + std::to_string(noteId) + ".m4a.enc"), ec);
  });
}

// Tests presence only, on the caller's thread: true does not mean the audio opens, and a save
// still queued does not count yet.
bool NotesCacheManager::hasAudio(int64_t noteId, int64_t userId) {
  std::error_code ec;
  return fs::exists(audioDirectory(userId) / ("note_" + std::to_string(noteId) + ".m4a.enc"), ec);
}

} // namespace orv
