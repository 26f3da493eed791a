#include "app/notes/NotesCacheManager.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "platform/keychain/FileSecretStore.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include "base/AtomicFile.h"
#include "base/Log.h"

#include "base/testing/DamagedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace orv;

namespace {

class MemoryKeyStore final : public NotesCacheKeyStore {
public:
  ReadResult readKey() override {
    ++reads;
    if (failReads)
      return {Status::failed, {}};
    if (!key)
      return {Status::notFound, {}};
    return {Status::found, *key};
  }
  bool storeKey(const ByteVector& k) override {
    ++stores;
    if (refuseStore)
      return false;
    key = k;
    return true;
  }
  std::optional<ByteVector> key;
  bool failReads = false;
  bool refuseStore = false;
  int reads = 0, stores = 0;
};

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

Note note(int64_t id, int64_t userId, std::optional<std::string> app = std::nullopt) {
  Note n;
  n.id = id;
  n.userId = userId;
  n.title = "Note " + std::to_string(id);
  n.transcript = "said " + std::to_string(id);
  n.enhancedText = "Said " + std::to_string(id) + ".";
  n.createdAt = "2026-03-05T14:07:00Z";
  n.sourceApp = app;
  return n;
}

class NotesCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("orv-notes-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    folder = dir / "OrvindleMac";
    Log::setSink([this](const std::string& l) { lines.push_back(l); });
    cache = std::make_unique<NotesCacheManager>(folder, keys);
  }
  void TearDown() override {
    cache.reset();
    Log::setSink({});
    fs::remove_all(dir);
  }
  bool printed(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos)
        return true;
    return false;
  }
  fs::path dir, folder;
  MemoryKeyStore keys;
  std::vector<std::string> lines;
  std::unique_ptr<NotesCacheManager> cache;
};

} // namespace

TEST_F(NotesCacheTest, RoundTripsSealedOwnerOnlyFiles) {
  EXPECT_TRUE(cache->loadNotes(42).empty());
  EXPECT_EQ(modeOf(folder), 0700u); // the folder exists, no file yet
  EXPECT_FALSE(fs::exists(folder / "notes_cache_42.enc"));

  std::vector<Note> notes{note(1, 42, "Mail"), note(2, 42)};
  cache->saveNotes(notes, 42);
  cache->queue().sync();
  auto file = folder / "notes_cache_42.enc";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(modeOf(file), 0600u);
  auto sealed = *readWholeFile(file);
  EXPECT_EQ(sealed.find("said 1"), std::string::npos); // no plaintext on disk
  EXPECT_EQ(cache->loadNotes(42), notes);
  EXPECT_EQ(keys.stores, 1); // one key, made on first need

  // Saves land in submission order; an empty list is saved like any other.
  cache->saveNotes({note(3, 42)}, 42);
  cache->saveNotes({}, 42);
  cache->saveNotes({note(4, 42)}, 42);
  cache->queue().sync();
  EXPECT_EQ(cache->loadNotes(42), std::vector<Note>{note(4, 42)});
}

TEST_F(NotesCacheTest, RefusesTamperedShortAndForeignFiles) {
  cache->saveNotes({note(1, 7)}, 7);
  cache->queue().sync();
  auto file = folder / "notes_cache_7.enc";
  auto good = *readWholeFile(file);
  // Two seals of one plaintext differ (fresh nonce) and both open.
  cache->saveNotes({note(1, 7)}, 7);
  cache->queue().sync();
  EXPECT_NE(*readWholeFile(file), good);
  EXPECT_EQ(cache->loadNotes(7).size(), 1u);

  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"flipped ciphertext byte",
       [&] {
         auto b = good;
         b[20] ^= 1;
         return b;
       }()},
      {"flipped tag byte",
       [&] {
         auto b = good;
         b.back() ^= 0x80;
         return b;
       }()},
      {"27 bytes", good.substr(0, 27)},
      {"empty", ""},
      {"sealed under another key",
       [&] {
         auto other = Crypto::sealAesGcm(Crypto::randomBytes(32), "[]");
         return std::string(other->begin(), other->end());
       }()},
  };
  for (const auto& c : cases) {
    lines.clear();
    ASSERT_TRUE(writeFileAtomically(file, c.bytes));
    EXPECT_TRUE(cache->loadNotes(7).empty()) << c.what;
    EXPECT_TRUE(printed("[NotesCacheManager] Decryption failed: ")) << c.what;
    // The damaged file is kept beside, with its time, and a later save never overwrites it.
    EXPECT_FALSE(fs::exists(file)) << c.what;
    cache->saveNotes({note(2, 7)}, 7);
    cache->queue().sync();
    size_t kept = 0;
    for (const auto& e : fs::directory_iterator(folder))
      kept += e.path().filename().string().starts_with("notes_cache_7.enc.corrupt-") &&
              readWholeFile(e.path()) == c.bytes;
    EXPECT_EQ(kept, 1u) << c.what;
  }
  EXPECT_EQ(keys.stores, 1); // a bad file never replaces the key
}

TEST_F(NotesCacheTest, MigratesLegacyPlainJsonToTheSealedForm) {
  std::vector<Note> notes{note(5, 3)};
  ASSERT_TRUE(writeFileAtomically(folder / "notes_cache_3.enc", toJson(notes).dump()));
  EXPECT_EQ(cache->loadNotes(3), notes);
  EXPECT_TRUE(printed("[NotesCacheManager] Decryption failed: "));
  EXPECT_TRUE(printed("[NotesCacheManager] Migrating legacy unencrypted cache"));
  cache->queue().sync();
  auto bytes = *readWholeFile(folder / "notes_cache_3.enc");
  EXPECT_EQ(bytes.find("said 5"), std::string::npos);
  EXPECT_EQ(cache->loadNotes(3), notes);
}

TEST_F(NotesCacheTest, NeverRegeneratesTheKeyOverSealedFiles) {
  cache->saveNotes({note(1, 9)}, 9);
  ASSERT_TRUE(cache->saveNoteSource({"Mail", "com.apple.mail", std::nullopt}, 1, 9));
  cache->queue().sync();
  auto oldKey = *keys.key;

  // A store that cannot be read (locked) gives no key, and the key is not replaced.
  keys.failReads = true;
  lines.clear();
  EXPECT_TRUE(cache->loadNotes(9).empty());
  EXPECT_TRUE(printed("[NotesCacheManager] Failed to get encryption key — cache not loaded"));
  cache->saveNotes({note(2, 9)}, 9);
  cache->queue().sync();
  EXPECT_TRUE(printed("[NotesCacheManager] Failed to get encryption key — cache not saved"));
  EXPECT_FALSE(cache->saveNoteSource({"Notes", std::nullopt, std::nullopt}, 2, 9));
  EXPECT_EQ(keys.key, oldKey);
  keys.failReads = false;
  EXPECT_EQ(cache->loadNotes(9).size(), 1u);

  // The key is gone: the files sealed under it are set aside, not overwritten, and a new key
  // is made.
  keys.key.reset();
  EXPECT_TRUE(cache->loadNotes(9).empty());
  EXPECT_NE(keys.key, oldKey);
  int aside = 0;
  for (const auto& e : fs::directory_iterator(folder))
    aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
  EXPECT_EQ(aside, 2);
  EXPECT_FALSE(fs::exists(folder / "notes_cache_9.enc"));

  // A store that refuses to keep a new key gives no key at all.
  keys.key.reset();
  keys.refuseStore = true;
  EXPECT_FALSE(cache->saveNoteSource({"Notes", std::nullopt, std::nullopt}, 2, 9));
}

TEST_F(NotesCacheTest, KeepsNoteSourcesPerUserAndAppliesThemToBlankNotes) {
  ASSERT_TRUE(cache->saveNoteSource({"Slack", "com.tinyspeck.slackmacgap", "x.com"}, 7, 1));
  ASSERT_TRUE(cache->saveNoteSource({"Terminal", std::nullopt, std::nullopt}, 9, 1));
  ASSERT_TRUE(cache->saveNoteSource({"Safari", "com.apple.Safari", std::nullopt}, 7, 1));
  ASSERT_TRUE(cache->saveNoteSource({"Mail", "com.apple.mail", std::nullopt}, 4, 2));
  EXPECT_EQ(modeOf(folder / "note_sources_1.enc"), 0600u);

  auto blank = note(9, 1, "   ");
  blank.sourceBundleId = "old.bundle";
  std::vector<Note> in{note(7, 1), note(4, 2), note(7, 1, "Mail"), blank, note(11, 1)};
  auto out = cache->applyingSources(in);
  ASSERT_EQ(out.size(), in.size());
  EXPECT_EQ(out[0].sourceApp, "Safari"); // the second save for note 7 replaced the first
  EXPECT_EQ(out[0].sourceBundleId, "com.apple.Safari");
  EXPECT_EQ(out[1].sourceApp, "Mail"); // another user's file
  EXPECT_EQ(out[2], in[2]);            // an app name already set stays
  EXPECT_EQ(out[3].sourceApp, "Terminal");
  EXPECT_EQ(out[3].sourceBundleId, std::nullopt); // replaced by the entry's absent id
  EXPECT_EQ(out[4], in[4]);                       // nothing kept for note 11

  // clearCache leaves the sources file in place.
  cache->saveNotes({note(7, 1)}, 1);
  cache->queue().sync();
  ASSERT_TRUE(writeFileAtomically(folder / "notes_cache_1.json", "[]"));
  cache->clearCache(1);
  EXPECT_FALSE(fs::exists(folder / "notes_cache_1.enc"));
  EXPECT_FALSE(fs::exists(folder / "notes_cache_1.json"));
  EXPECT_TRUE(fs::exists(folder / "note_sources_1.enc"));
}

TEST_F(NotesCacheTest, ClearingComesAfterTheSavesAlreadyQueued) {
  // Sign-out clears the cache while a save of the user's list may still be queued: that save
  // must not write the list back after the removal.
  std::promise<void> release;
  auto gate = release.get_future().share();
  cache->queue().post([gate] { gate.wait(); });
  cache->saveNotes({note(7, 1)}, 1);
  auto cleared = std::async(std::launch::async, [this] { cache->clearCache(1); });
  cleared.wait_for(std::chrono::milliseconds(100)); // a removal that does not wait ends here
  release.set_value();
  cleared.get();
  cache->queue().sync();
  EXPECT_FALSE(fs::exists(folder / "notes_cache_1.enc"));
}

TEST_F(NotesCacheTest, SealsAudioAndClearsOnlyTheUsersFolder) {
  std::promise<bool> saved;
  cache->saveAudio(std::string("m4a\0bytes", 9), 5, 1, [&](bool ok) { saved.set_value(ok); });
  ASSERT_TRUE(saved.get_future().get());
  auto file = folder / "NoteAudio" / "user_1" / "note_5.m4a.enc";
  EXPECT_EQ(modeOf(file), 0600u);
  EXPECT_EQ(modeOf(folder / "NoteAudio" / "user_1"), 0700u);
  EXPECT_TRUE(cache->hasAudio(5, 1));
  std::promise<std::optional<std::string>> loaded;
  cache->loadAudio(5, 1, [&](auto bytes) { loaded.set_value(bytes); });
  EXPECT_EQ(loaded.get_future().get(), std::string("m4a\0bytes", 9));

  cache->saveAudio("other", 6, 2, nullptr);
  ASSERT_TRUE(writeFileAtomically(folder / "NoteAudio" / "note_legacy.m4a", "x"));
  cache->clearAudio(1);
  EXPECT_FALSE(fs::exists(folder / "NoteAudio" / "user_1" / "note_5.m4a.enc"));
  EXPECT_FALSE(fs::exists(folder / "NoteAudio" / "note_legacy.m4a"));
  EXPECT_TRUE(cache->hasAudio(6, 2));

  cache->deleteAudio(6, 2);
  cache->deleteAudio(99, 2); // no audio: nothing happens
  cache->queue().sync();
  EXPECT_FALSE(cache->hasAudio(6, 2));
}

// Anything else in place of the cache file: nothing is loaded, the thing is kept aside, and the
// next save makes a new cache that loads.
TEST_F(NotesCacheTest, StartsOverEveryDamagedFileAndKeepsItAside) {
  cache->saveNotes({note(1, 9)}, 9); // makes the key
  cache->queue().sync();
  auto file = folder / "notes_cache_9.enc";
  for (auto damage : orv::testing::allFileDamages()) {
    SCOPED_TRACE(orv::testing::fileDamageName(damage));
    for (auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().find(".corrupt-") != std::string::npos)
        fs::remove_all(e.path());
    ASSERT_TRUE(orv::testing::makeDamagedFile(file, damage));
    EXPECT_TRUE(cache->loadNotes(9).empty());
    EXPECT_FALSE(orv::testing::setAsideFileOf(file).empty()) << "the damaged file is kept";
    cache->saveNotes({note(2, 9)}, 9);
    cache->queue().sync();
    EXPECT_EQ(cache->loadNotes(9), std::vector<Note>{note(2, 9)});
  }
}

// Only the store's own "absent" reads as no key; a key file that cannot be opened, a locked or
// late store and a value that is not a key read as failed, so the key is never replaced.
TEST(SecretStoreCacheKeyTest, OnlyAnAbsentKeyReadsAsNotFound) {
  using Status = NotesCacheKeyStore::Status;
  const fs::path root = fs::temp_directory_path() / ("orv-cache-key-" + std::to_string(::getpid()));
  fs::remove_all(root);
  FileSecretStore files(root);
  SecretStoreCacheKey fileKey(files, "svc", "key");
  EXPECT_EQ(fileKey.readKey().status, Status::notFound);
  const ByteVector key(32, 7);
  ASSERT_TRUE(fileKey.storeKey(key));
  auto found = fileKey.readKey();
  EXPECT_EQ(found.status, Status::found);
  EXPECT_EQ(found.key, key);
  const fs::path file = files.fileFor(SecretLocation::standard, "svc", "key");
  fs::remove(file);
  fs::create_directories(file / "inner"); // readable by nobody as a file, root included
  EXPECT_EQ(files.readChecked("svc", "key").status, SecretRead::Status::unreadable);
  EXPECT_EQ(fileKey.readKey().status, Status::failed);
  fs::remove_all(root);

  ScriptedSecretStore scripted;
  SecretStoreCacheKey scriptedKey(scripted, "svc", "key");
  ASSERT_TRUE(scriptedKey.storeKey(key));
  scripted.failReads = true;
  EXPECT_EQ(scriptedKey.readKey().status, Status::failed);
  scripted.failReads = false;
  scripted.readsAbsent = true;
  EXPECT_EQ(scriptedKey.readKey().status, Status::notFound);
  scripted.readsAbsent = false;
  ASSERT_TRUE(scripted.save("svc", "key", "not Base64!"));
  EXPECT_EQ(scriptedKey.readKey().status, Status::failed);
}
