#pragma once

#include "server/NoteChanges.h"
#include "server/OnboardingAnswers.h"
#include "server/PasswordReset.h"
#include "server/StoredAction.h"
#include "server/StoredNote.h"
#include "server/StoredUser.h"
#include "server/VerificationCode.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Everything the backend keeps, behind one interface so that a store for more than one machine
// can take the embedded one's place. Every operation is atomic and safe to call from any
// thread; failures of the storage itself throw (the server answers them with a 500).
// Operations on notes and actions take the owner's id and never touch another user's rows.
class BackendStore {
public:
  virtual ~BackendStore() = default;

  // Accounts. createUser gives nothing when the e-mail is taken.
  virtual std::optional<StoredUser> createUser(const StoredUser& user) = 0;
  virtual std::optional<StoredUser> userById(int64_t id) = 0;
  virtual std::optional<StoredUser> userByEmail(const std::string& email) = 0;
  virtual void deleteUser(int64_t id) = 0; // with its sessions, notes and everything else
  virtual void markEmailVerified(int64_t userId) = 0;
  virtual void saveOnboarding(int64_t userId, const OnboardingAnswers& answers) = 0;
  // A sign-up whole or not at all: the account, its first verification code (made from the new
  // id) and its first session. Nothing when the e-mail is taken.
  virtual std::optional<StoredUser>
  createAccount(const StoredUser& user, const std::function<VerificationCode(int64_t)>& firstCode,
                const std::string& sessionTokenHash, const std::string& sessionCreatedAt) = 0;

  // Sessions, keyed by the hash of the token.
  virtual void addSession(const std::string& tokenHash, int64_t userId,
                          const std::string& createdAt) = 0;
  // The account a session belongs to, in one look-up (every signed-in request makes one).
  virtual std::optional<StoredUser> sessionUser(const std::string& tokenHash) = 0;
  virtual void deleteSession(const std::string& tokenHash) = 0;

  // E-mail verification codes: one pending code per account.
  virtual void setVerificationCode(int64_t userId, const VerificationCode& code) = 0;
  virtual std::optional<VerificationCode> verificationCode(int64_t userId) = 0;
  virtual void countFailedVerification(int64_t userId) = 0;
  virtual void clearVerificationCode(int64_t userId) = 0;

  // Password resets: one pending link per account; a new one replaces the old.
  virtual void setPasswordReset(const PasswordReset& reset) = 0;
  virtual std::optional<PasswordReset> passwordReset(const std::string& tokenHash) = 0;
  // Sets the new password hash if the link is still pending and unexpired at `nowUnix`, and
  // then voids every reset link and every session of the account. The account's id, or nothing.
  virtual std::optional<int64_t> resetPassword(const std::string& tokenHash, int64_t nowUnix,
                                               const std::string& newPasswordHash) = 0;

  // Per-user settings.
  virtual std::vector<std::string> dictionary(int64_t userId) = 0;
  virtual void setDictionary(int64_t userId, const std::vector<std::string>& words) = 0;
  virtual void setNotificationPrefs(int64_t userId, const std::string& prefsJson) = 0;
  virtual std::optional<std::string> notificationPrefs(int64_t userId) = 0;
  virtual std::optional<std::string> profileImage(int64_t userId) = 0; // a data URL

  // Notes, newest first, handed over one by one as they are read, so that a long list is
  // never held whole. `visit` may move from the row it is given.
  virtual void forEachNote(int64_t userId, const std::function<void(StoredNote&)>& visit) = 0;
  virtual std::optional<StoredNote> note(int64_t userId, int64_t noteId) = 0;
  virtual StoredNote createNote(const StoredNote& note) = 0; // id assigned by the store
  virtual std::optional<StoredNote> updateNote(int64_t userId, int64_t noteId,
                                               const NoteChanges& changes) = 0;
  virtual bool deleteNote(int64_t userId, int64_t noteId) = 0;
  // All or nothing: when any id is not one of the user's notes, nothing is deleted and the
  // result is empty; otherwise the number of distinct notes deleted.
  virtual std::optional<int64_t> deleteNotes(int64_t userId, const std::vector<int64_t>& ids) = 0;

  // Follow-up actions of notes. `status` is "open", "done", "dismissed" or "all".
  virtual std::vector<StoredAction> actions(int64_t userId, const std::string& status,
                                            std::optional<int64_t> noteId) = 0;
  virtual std::vector<StoredAction> addActions(int64_t userId, int64_t noteId,
                                               const std::vector<std::string>& fields,
                                               const std::string& createdAt) = 0;
};

} // namespace orv
