#pragma once

#include "server/BackendStore.h"
#include "server/SqliteDatabase.h"
#include "server/WalCheckpointer.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace orv {

// The embedded store: one SQLite file in WAL mode. Writes go through one writer connection
// (serialised by a mutex, each in its own transaction); reads borrow one of a pool of reader
// connections, so lists are served while a write is in progress. The log is copied back into
// the file by a checkpointer thread, never inside a write. The schema is versioned
// (PRAGMA user_version) and migrated forward when the store opens.
class SqliteBackendStore final : public BackendStore {
public:
  // Throws when the file cannot be opened or its schema is newer than this program knows.
  explicit SqliteBackendStore(const std::filesystem::path& file, int readerCount = 16);
  ~SqliteBackendStore() override;

  static int latestSchemaVersion();
  int schemaVersion();

  std::optional<StoredUser> createUser(const StoredUser& user) override;
  std::optional<StoredUser> userById(int64_t id) override;
  std::optional<StoredUser> userByEmail(const std::string& email) override;
  void deleteUser(int64_t id) override;
  void markEmailVerified(int64_t userId) override;
  void saveOnboarding(int64_t userId, const OnboardingAnswers& answers) override;
  std::optional<StoredUser> createAccount(const StoredUser& user,
                                          const std::function<VerificationCode(int64_t)>& firstCode,
                                          const std::string& sessionTokenHash,
                                          const std::string& sessionCreatedAt) override;

  void addSession(const std::string& tokenHash, int64_t userId,
                  const std::string& createdAt) override;
  std::optional<StoredUser> sessionUser(const std::string& tokenHash) override;
  void deleteSession(const std::string& tokenHash) override;

  void setVerificationCode(int64_t userId, const VerificationCode& code) override;
  std::optional<VerificationCode> verificationCode(int64_t userId) override;
  void countFailedVerification(int64_t userId) override;
  void clearVerificationCode(int64_t userId) override;

  void setPasswordReset(const PasswordReset& reset) override;
  std::optional<PasswordReset> passwordReset(const std::string& tokenHash) override;
  std::optional<int64_t> resetPassword(const std::string& tokenHash, int64_t nowUnix,
                                       const std::string& newPasswordHash) override;

  std::vector<std::string> dictionary(int64_t userId) override;
  void setDictionary(int64_t userId, const std::vector<std::string>& words) override;
  void setNotificationPrefs(int64_t userId, const std::string& prefsJson) override;
  std::optional<std::string> notificationPrefs(int64_t userId) override;
  std::optional<std::string> profileImage(int64_t userId) override;

  void forEachNote(int64_t userId, const std::function<void(StoredNote&)>& visit) override;
  std::optional<StoredNote> note(int64_t userId, int64_t noteId) override;
  StoredNote createNote(const StoredNote& note) override;
  std::optional<StoredNote> updateNote(int64_t userId, int64_t noteId,
                                       const NoteChanges& changes) override;
  bool deleteNote(int64_t userId, int64_t noteId) override;
  std::optional<int64_t> deleteNotes(int64_t userId, const std::vector<int64_t>& ids) override;

  std::vector<StoredAction> actions(int64_t userId, const std::string& status,
                                    std::optional<int64_t> noteId) override;
  std::vector<StoredAction> addActions(int64_t userId, int64_t noteId,
                                       const std::vector<std::string>& fields,
                                       const std::string& createdAt) override;

private:
  class ReaderLease;
  void migrate();
  // Inside the writer's transaction; nothing when the e-mail is taken.
  std::optional<StoredUser> insertUser(const StoredUser& user);

  std::filesystem::path file_;
  std::mutex writerMutex_;
  std::unique_ptr<SqliteDatabase> writer_;
  std::mutex readersMutex_;
  std::condition_variable readerFreed_;
  std::vector<std::unique_ptr<SqliteDatabase>> idleReaders_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
};

} // namespace orv
