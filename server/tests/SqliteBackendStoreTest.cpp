#include "server/SqliteBackendStore.h"
#include "server/SqliteDatabase.h"
#include "server/tests/SqliteShell.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <thread>

namespace orv {
namespace {

StoredUser userWithEmail(const std::string& email) {
  StoredUser u;
  u.email = email;
  u.passwordHash = "hash";
  u.createdAt = "2026-01-01T00:00:00.000Z";
  u.emailVerificationDeadline = "2026-01-08T00:00:00.000Z";
  return u;
}

StoredNote noteFor(int64_t userId, const std::string& transcript) {
  StoredNote n;
  n.userId = userId;
  n.title = "t";
  n.transcript = transcript;
  n.createdAt = "2026-01-01T00:00:00.000Z";
  return n;
}

class SqliteBackendStoreTest : public ::testing::Test {
protected:
  static std::vector<StoredNote> notesOf(BackendStore& store, int64_t userId) {
    std::vector<StoredNote> out;
    store.forEachNote(userId, [&](StoredNote& row) { out.push_back(std::move(row)); });
    return out;
  }

  test::TempFolder folder;
  std::filesystem::path file = folder / "store.sqlite3";
};

TEST_F(SqliteBackendStoreTest, NewFileIsMigratedToTheLatestSchemaInWalMode) {
  SqliteBackendStore store(file);
  EXPECT_EQ(store.schemaVersion(), SqliteBackendStore::latestSchemaVersion());
  SqliteDatabase db(file);
  auto mode = db.prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.step());
  EXPECT_EQ(mode.text(0), "wal");
}

TEST_F(SqliteBackendStoreTest, DataSurvivesReopening) {
  int64_t userId = 0;
  {
    SqliteBackendStore store(file);
    userId = store.createUser(userWithEmail("a@example.com"))->id;
    store.createNote(noteFor(userId, "kept"));
    store.addSession("hash-1", userId, "2026-01-01T00:00:00.000Z");
  }
  SqliteBackendStore store(file);
  auto notes = notesOf(store, userId);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].transcript, "kept");
  auto owner = store.sessionUser("hash-1");
  ASSERT_TRUE(owner);
  EXPECT_EQ(owner->id, userId);
  EXPECT_EQ(owner->email, "a@example.com");
}

// Another process that opened the database and closed it again must find the server's
// connections still there: one that took itself for the last would fold the log into the file
// and delete it, and the server would go on writing into a log no other process ever reads.
TEST_F(SqliteBackendStoreTest, WritesAfterAnotherProcessUsedTheFileReachTheFile) {
  SqliteBackendStore store(file);
  int64_t userId = store.createUser(userWithEmail("a@example.com"))->id;
  ASSERT_EQ(test::sqliteShell(file, "UPDATE users SET email_verified = 1"), "");
  EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));
  store.createNote(noteFor(userId, "after"));
  EXPECT_EQ(test::sqliteShell(file, "SELECT transcript FROM notes"), "after\n");
  EXPECT_EQ(notesOf(store, userId).size(), 1u);
}

TEST_F(SqliteBackendStoreTest, RefusesADatabaseFromANewerServer) {
  {
    SqliteDatabase db(file);
    db.exec("PRAGMA user_version = 99");
  }
  EXPECT_THROW(SqliteBackendStore store(file), std::runtime_error);
}

TEST_F(SqliteBackendStoreTest, EmailIsUniqueAndDeletingAUserRemovesEverythingOfTheirs) {
  SqliteBackendStore store(file);
  auto a = store.createUser(userWithEmail("a@example.com"));
  ASSERT_TRUE(a);
  EXPECT_FALSE(store.createUser(userWithEmail("a@example.com")));
  store.createNote(noteFor(a->id, "x"));
  store.addSession("hash-a", a->id, "now");
  store.deleteUser(a->id);
  EXPECT_FALSE(store.userById(a->id));
  EXPECT_FALSE(store.sessionUser("hash-a"));
  EXPECT_TRUE(notesOf(store, a->id).empty());
}

TEST_F(SqliteBackendStoreTest, NotesOfOneUserAreOutOfReachOfAnother) {
  SqliteBackendStore store(file);
  int64_t a = store.createUser(userWithEmail("a@example.com"))->id;
  int64_t b = store.createUser(userWithEmail("b@example.com"))->id;
  auto note = store.createNote(noteFor(a, "private"));

  EXPECT_TRUE(notesOf(store, b).empty());
  EXPECT_FALSE(store.note(b, note.id));
  NoteChanges changes;
  changes.title = "taken";
  changes.updatedAt = "later";
  EXPECT_FALSE(store.updateNote(b, note.id, changes));
  EXPECT_FALSE(store.deleteNote(b, note.id));
  EXPECT_FALSE(store.deleteNotes(b, {note.id}));
  EXPECT_EQ(store.note(a, note.id)->title, "t");
}

TEST_F(SqliteBackendStoreTest, UpdateChangesOnlyTheFieldsGiven) {
  SqliteBackendStore store(file);
  int64_t a = store.createUser(userWithEmail("a@example.com"))->id;
  auto n = noteFor(a, "words");
  n.category = "work";
  auto note = store.createNote(n);
  NoteChanges changes;
  changes.title = "New";
  changes.updatedAt = "2026-01-02T00:00:00.000Z";
  auto updated = store.updateNote(a, note.id, changes);
  ASSERT_TRUE(updated);
  EXPECT_EQ(updated->title, "New");
  EXPECT_EQ(updated->transcript, "words");
  EXPECT_EQ(updated->category, "work");
  EXPECT_EQ(updated->updatedAt, "2026-01-02T00:00:00.000Z");
}

TEST_F(SqliteBackendStoreTest, BulkDeleteIsAllOrNothing) {
  SqliteBackendStore store(file);
  int64_t a = store.createUser(userWithEmail("a@example.com"))->id;
  int64_t b = store.createUser(userWithEmail("b@example.com"))->id;
  auto n1 = store.createNote(noteFor(a, "1"));
  auto n2 = store.createNote(noteFor(a, "2"));
  auto other = store.createNote(noteFor(b, "3"));

  EXPECT_FALSE(store.deleteNotes(a, {n1.id, other.id}));
  EXPECT_FALSE(store.deleteNotes(a, {n1.id, 9999}));
  EXPECT_EQ(notesOf(store, a).size(), 2u);
  EXPECT_EQ(notesOf(store, b).size(), 1u);

  EXPECT_EQ(store.deleteNotes(a, {n2.id, n1.id, n2.id}), 2);
  EXPECT_TRUE(notesOf(store, a).empty());
  EXPECT_EQ(store.deleteNotes(a, {}), 0);
}

TEST_F(SqliteBackendStoreTest, ConcurrentWritersLoseNothing) {
  SqliteBackendStore store(file);
  int64_t a = store.createUser(userWithEmail("a@example.com"))->id;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        store.createNote(noteFor(a, "n"));
        notesOf(store, a);
      }
    });
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(notesOf(store, a).size(), 400u);
}

TEST_F(SqliteBackendStoreTest, TwoStoresOnOneFileWaitForEachOther) {
  SqliteBackendStore first(file);
  SqliteBackendStore second(file);
  int64_t a = first.createUser(userWithEmail("a@example.com"))->id;
  std::thread t1([&] {
    for (int i = 0; i < 100; ++i)
      first.createNote(noteFor(a, "1"));
  });
  std::thread t2([&] {
    for (int i = 0; i < 100; ++i)
      second.createNote(noteFor(a, "2"));
  });
  t1.join();
  t2.join();
  EXPECT_EQ(notesOf(first, a).size(), 200u);
}

TEST_F(SqliteBackendStoreTest, ActionsFollowTheirStatusAndOwner) {
  SqliteBackendStore store(file);
  int64_t a = store.createUser(userWithEmail("a@example.com"))->id;
  int64_t b = store.createUser(userWithEmail("b@example.com"))->id;
  auto note = store.createNote(noteFor(a, "call Sam"));
  auto added = store.addActions(a, note.id, {R"({"title":"Call Sam"})"}, "now");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].noteTitle, "t");
  EXPECT_TRUE(store.addActions(b, note.id, {R"({"title":"x"})"}, "now").empty());
  EXPECT_EQ(store.actions(a, "open", note.id).size(), 1u);
  EXPECT_EQ(store.actions(a, "done", std::nullopt).size(), 0u);
  EXPECT_TRUE(store.actions(b, "all", note.id).empty());
}

TEST_F(SqliteBackendStoreTest, SettingsRoundTrip) {
  SqliteBackendStore store(file);
  int64_t a = store.createUser(userWithEmail("a@example.com"))->id;
  EXPECT_TRUE(store.dictionary(a).empty());
  store.setDictionary(a, {"Orvindle", "Zoë"});
  EXPECT_EQ(store.dictionary(a), (std::vector<std::string>{"Orvindle", "Zoë"}));
  EXPECT_FALSE(store.profileImage(a));
  store.setNotificationPrefs(a, R"({"weeklyTip":false})");
  EXPECT_EQ(store.notificationPrefs(a), R"({"weeklyTip":false})");
  store.saveOnboarding(a, {"Ann", {"slow"}, std::nullopt, "email", true});
  auto user = store.userById(a);
  EXPECT_EQ(user->name, "Ann");
  EXPECT_EQ(user->primaryPocket, "email");
  EXPECT_TRUE(user->onboardingComplete);
  EXPECT_EQ(user->privacyMode, true);
}

} // namespace
} // namespace orv
