/*
 * Keeps accounts, sessions, codes, notes and actions in one SQLite file, through one writing
 * connection and a pool of reading ones. Changes run in a transaction on the writer while
 * writerMutex_ is held; most lookups borrow a pooled connection through ReaderLease and give it
 * back on return. The constructor brings the schema up to date on the writer before it opens the
 * readers. Rows are copied into plain structs by helpers that read columns by position, so each
 * column list and its reader have to change together.
 */
#include "server/SqliteBackendStore.h"
#include "base/StrictJson.h"

#include "server/SqliteError.h"

#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace orv {
namespace {

// Each entry moves the schema one version forward; never edit an entry once released.
const std::vector<const char*>& migrations() {
  // The position in the list is the version: the first entry takes an empty file to version 1, the
  // fourth leaves it at 4, and appending an entry raises latestSchemaVersion by itself. The ON
  // DELETE CASCADE clauses let one DELETE on users or notes take the dependent rows along; SQLite
  // honours them only on a connection with foreign keys enabled. The index on client_key is
  // partial, so a key is unique per user while notes without one are not compared.
  static const std::vector<const char*> steps = {
      R"sql(
CREATE TABLE users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  name TEXT,
  created_at TEXT NOT NULL,
  primary_pocket TEXT,
  onboarding_complete INTEGER NOT NULL DEFAULT 0,
  privacy_mode INTEGER,
  email_verified INTEGER NOT NULL DEFAULT 0,
  email_verification_deadline TEXT,
  is_admin INTEGER NOT NULL DEFAULT 0,
  typing_pains TEXT,
  goal_focus TEXT,
  profile_image TEXT,
  dictionary TEXT NOT NULL DEFAULT '[]',
  notification_prefs TEXT
);
CREATE TABLE sessions (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL
);
CREATE INDEX sessions_user ON sessions(user_id);
CREATE TABLE verification_codes (
  user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE notes (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  transcript TEXT NOT NULL,
  enhanced_text TEXT,
  category TEXT,
  workflow_type TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT,
  duration_seconds REAL,
  platform TEXT,
  source_app TEXT,
  source_bundle_id TEXT,
  intents_json TEXT,
  timezone TEXT
);
CREATE INDEX notes_user ON notes(user_id, id);
CREATE TABLE actions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  note_id INTEGER NOT NULL REFERENCES notes(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  fields TEXT NOT NULL,
  done_at TEXT,
  dismissed_at TEXT,
  created_at TEXT NOT NULL
);
CREATE INDEX actions_note ON actions(user_id, note_id);
)sql",
      R"sql(
CREATE TABLE password_resets (
  user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  token_hash TEXT NOT NULL UNIQUE,
  expires_at INTEGER NOT NULL
);
)sql",
      R"sql(
ALTER TABLE notes ADD COLUMN client_key TEXT;
CREATE UNIQUE INDEX notes_client_key ON notes(user_id, client_key) WHERE client_key IS NOT NULL;
)sql",
      R"sql(
ALTER TABLE notes ADD COLUMN client_body_hash TEXT;
)sql",
  };
  return steps;
}

// readUser takes these by index, 0 to 10, so a new column belongs at the end here and under the
// next index there. dictionary, notification_prefs and profile_image are fetched by queries of
// their own.
constexpr const char* userColumns =
    "id, email, password_hash, name, created_at, primary_pocket, onboarding_complete, "
    "privacy_mode, email_verified, email_verification_deadline, is_admin";

// Needs a statement that has just stepped onto a row selected with userColumns. privacy_mode may
// be NULL and is read as an optional, unlike the flags declared NOT NULL.
StoredUser readUser(const SqliteStatement& s) {
  StoredUser u;
  u.id = s.integer(0);
  u.email = s.text(1);
  u.passwordHash = s.text(2);
  u.name = s.optionalText(3);
  u.createdAt = s.text(4);
  u.primaryPocket = s.optionalText(5);
  u.onboardingComplete = s.integer(6) != 0;
  u.privacyMode = s.optionalBool(7);
  u.emailVerified = s.integer(8) != 0;
  u.emailVerificationDeadline = s.optionalText(9);
  u.isAdmin = s.integer(10) != 0;
  return u;
}

// Fifteen columns, indexes 0 to 14. createNote appends client_body_hash and reads it as index 15,
// so a column added here shifts that number too.
constexpr const char* noteColumns =
    "id, user_id, title, transcript, enhanced_text, category, workflow_type, created_at, "
    "updated_at, duration_seconds, platform, source_app, source_bundle_id, intents_json, timezone";

// client_key and client_body_hash are not among the columns, so their fields keep their defaults
// unless the caller fills them in, as createNote does for a key it already knows.
StoredNote readNote(const SqliteStatement& s) {
  StoredNote n;
  n.id = s.integer(0);
  n.userId = s.integer(1);
  n.title = s.text(2);
  n.transcript = s.text(3);
  n.enhancedText = s.optionalText(4);
  n.category = s.optionalText(5);
  n.workflowType = s.optionalText(6);
  n.createdAt = s.text(7);
  n.updatedAt = s.optionalText(8);
  n.durationSeconds = s.optionalReal(9);
  n.platform = s.optionalText(10);
  n.sourceApp = s.optionalText(11);
  n.sourceBundleId = s.optionalText(12);
  n.intentsJson = s.optionalText(13);
  n.timezone = s.optionalText(14);
  return n;
}

// Takes the connection from the caller, so that note() can use a leased reader and updateNote()
// the writer, inside its transaction. With the user in the condition, another user's note looks
// the same as one that does not exist.
std::optional<StoredNote> noteOn(SqliteDatabase& db, int64_t userId, int64_t noteId) {
  auto s = db.prepare(std::string("SELECT ") + noteColumns +
                      " FROM notes WHERE id = ?1 AND user_id = ?2");
  s.bind(1, noteId).bind(2, userId);
  if (!s.step())
    return std::nullopt;
  return readNote(s);
}

// The join gives the note's title as it is at the time of the query, not as it was when the action
// was made. The text ends in a space, so that callers can append their WHERE directly.
constexpr const char* actionSelect =
    "SELECT a.id, a.note_id, n.title, a.fields, a.done_at, a.dismissed_at, a.created_at "
    "FROM actions a JOIN notes n ON n.id = a.note_id ";

// StoredAction is filled by position, so the order of its members, the columns of actionSelect and
// these indexes have to stay in step.
StoredAction readAction(const SqliteStatement& s) {
  return StoredAction{s.integer(0),      s.integer(1),      s.text(2), s.text(3),
                      s.optionalText(4), s.optionalText(5), s.text(6)};
}

} // namespace

// Borrows one idle reading connection for as long as the object lives. The connection is moved out
// of the pool under the mutex, so no two leases share one. When all are out, the constructor
// blocks until another lease ends; a thread that already holds a lease and takes a second can
// therefore wait for itself, for ever if the pool has a single connection.
class SqliteBackendStore::ReaderLease {
public:
  explicit ReaderLease(SqliteBackendStore& store) : store_(store) {
    std::unique_lock lock(store_.readersMutex_);
    // The condition is checked again after each wake-up, since another thread may have taken the
    // returned connection first.
    store_.readerFreed_.wait(lock, [&] { return !store_.idleReaders_.empty(); });
    db_ = std::move(store_.idleReaders_.back());
    store_.idleReaders_.pop_back();
  }
  ~ReaderLease() {
    {
      std::lock_guard lock(store_.readersMutex_);
      store_.idleReaders_.push_back(std::move(db_));
    }
    // Done after the lock is released, so the woken thread does not run straight into it. One
    // connection came back, so waking one waiter is enough.
    store_.readerFreed_.notify_one();
  }
  SqliteDatabase& db() { return *db_; }

private:
  SqliteBackendStore& store_;
  std::unique_ptr<SqliteDatabase> db_;
};

// The order matters: the writer opens the file and migrates it before a reader is opened, and the
// checkpointer is given a writer that is ready. A readerCount of 0 or less still gives one reader,
// without which each lease would wait for ever.
SqliteBackendStore::SqliteBackendStore(const std::filesystem::path& file, int readerCount)
    : file_(file) {
  writer_ = std::make_unique<SqliteDatabase>(file);
  migrate();
  for (int i = 0; i < std::max(1, readerCount); ++i)
    idleReaders_.push_back(std::make_unique<SqliteDatabase>(file));
  checkpointer_ = std::make_unique<WalCheckpointer>(*writer_, file);
}

SqliteBackendStore::~SqliteBackendStore() = default;

int SqliteBackendStore::latestSchemaVersion() {
  return static_cast<int>(migrations().size());
}

int SqliteBackendStore::schemaVersion() {
  std::lock_guard lock(writerMutex_);
  auto s = writer_->prepare("PRAGMA user_version");
  s.step();
  return static_cast<int>(s.integer(0));
}

// The pending steps and their version numbers share one transaction, so that schema and number
// move together. A file at version 2 with 4 as the latest runs the third entry and is marked 3,
// then runs the fourth and is marked 4; a file already at 4 runs none.
void SqliteBackendStore::migrate() {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    auto s = writer_->prepare("PRAGMA user_version");
    s.step();
    int current = static_cast<int>(s.integer(0));
    int latest = latestSchemaVersion();
    // Checked before the first step, so a file with a higher version is refused with its schema
    // untouched, and the exception ends the constructor.
    if (current > latest)
      throw std::runtime_error("database schema version " + std::to_string(current) +
                               " is newer than this server knows (" + std::to_string(latest) + ")");
    for (int v = current; v < latest; ++v) {
      writer_->exec(migrations()[static_cast<size_t>(v)]);
      writer_->exec("PRAGMA user_version = " + std::to_string(v + 1));
    }
  });
}

// Takes no lock and opens no transaction: createUser and createAccount do both around it, which
// keeps the check and the insert together. An email already in use gives nullopt instead of a
// UNIQUE error. SQLite compares the text byte for byte here, so two spellings that differ in case
// are two users.
std::optional<StoredUser> SqliteBackendStore::insertUser(const StoredUser& user) {
  auto exists = writer_->prepare("SELECT 1 FROM users WHERE email = ?1");
  exists.bind(1, user.email);
  if (exists.step())
    return std::nullopt;
  auto s =
      writer_->prepare("INSERT INTO users (email, password_hash, name, created_at, email_verified, "
                       "email_verification_deadline) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  s.bind(1, user.email)
      .bind(2, user.passwordHash)
      .bind(3, user.name)
      .bind(4, user.createdAt)
      .bind(5, int64_t(user.emailVerified ? 1 : 0))
      .bind(6, user.emailVerificationDeadline);
  s.run();
  // The result is the caller's struct with the new id, not a row read back: fields the INSERT
  // leaves out keep what the caller put in them.
  StoredUser created = user;
  // The last id belongs to the connection, so it is the right one only because writerMutex_ keeps
  // other inserts off the writer until it is read.
  created.id = writer_->lastInsertId();
  return created;
}

std::optional<StoredUser> SqliteBackendStore::createUser(const StoredUser& user) {
  std::lock_guard lock(writerMutex_);
  std::optional<StoredUser> created;
  writer_->transaction([&] { created = insertUser(user); });
  return created;
}

// Puts the user, the first code and the session into one transaction, so that an account does not
// come to exist without the other two. firstCode runs in the middle of it with writerMutex_ held:
// it should be quick, must not call the store's writing methods, which take the same mutex, and
// may be called again with a retried transaction.
std::optional<StoredUser> SqliteBackendStore::createAccount(
    const StoredUser& user, const std::function<VerificationCode(int64_t)>& firstCode,
    const std::string& sessionTokenHash, const std::string& sessionCreatedAt) {
  std::lock_guard lock(writerMutex_);
  std::optional<StoredUser> created;
  writer_->transaction([&] {
    created.reset(); // a retried transaction starts again
    created = insertUser(user);
    // Leaves only the lambda: nothing has been written, and the caller gets nullopt for the email
    // in use.
    if (!created)
      return;
    // The id is known only after the insert, hence a callback rather than a finished code as
    // argument.
    VerificationCode code = firstCode(created->id);
    writer_
        ->prepare("INSERT INTO verification_codes (user_id, code_hash, expires_at, attempts) "
                  "VALUES (?1, ?2, ?3, 0)")
        .bind(1, created->id)
        .bind(2, code.codeHash)
        .bind(3, code.expiresAtUnix)
        .run();
    writer_->prepare("INSERT INTO sessions (token_hash, user_id, created_at) VALUES (?1, ?2, ?3)")
        .bind(1, sessionTokenHash)
        .bind(2, created->id)
        .bind(3, sessionCreatedAt)
        .run();
  });
  return created;
}

std::optional<StoredUser> SqliteBackendStore::userById(int64_t id) {
  ReaderLease lease(*this);
  // Declared after the lease and so destroyed before it: the statement is gone by the time its
  // connection returns to the pool and another thread can take it. The other lookups keep the same
  // order.
  auto s = lease.db().prepare(std::string("SELECT ") + userColumns + " FROM users WHERE id = ?1");
  s.bind(1, id);
  if (!s.step())
    return std::nullopt;
  return readUser(s);
}

std::optional<StoredUser> SqliteBackendStore::userByEmail(const std::string& email) {
  ReaderLease lease(*this);
  auto s =
      lease.db().prepare(std::string("SELECT ") + userColumns + " FROM users WHERE email = ?1");
  s.bind(1, email);
  if (!s.step())
    return std::nullopt;
  return readUser(s);
}

// Names only the users row; sessions, codes, resets, notes and actions depend on the cascades in
// the schema. An unknown id deletes nothing and is not reported.
void SqliteBackendStore::deleteUser(int64_t id) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction(
      [&] { writer_->prepare("DELETE FROM users WHERE id = ?1").bind(1, id).run(); });
}

// The flag and the code change in one transaction, so a verified user is not left with a code that
// still works. The deadline column stays as it was.
void SqliteBackendStore::markEmailVerified(int64_t userId) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    writer_->prepare("UPDATE users SET email_verified = 1 WHERE id = ?1").bind(1, userId).run();
    writer_->prepare("DELETE FROM verification_codes WHERE user_id = ?1").bind(1, userId).run();
  });
}

void SqliteBackendStore::saveOnboarding(int64_t userId, const OnboardingAnswers& a) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    // COALESCE keeps the stored privacy_mode when ?6 is NULL. The other answers have no such guard
    // and overwrite what was there, so saving a second time replaces the first answers.
    auto s = writer_->prepare(
        "UPDATE users SET name = ?2, typing_pains = ?3, goal_focus = ?4, primary_pocket = ?5, "
        "privacy_mode = COALESCE(?6, privacy_mode), onboarding_complete = 1 WHERE id = ?1");
    s.bind(1, userId)
        .bind(2, a.name)
        .bind(3, nlohmann::json(a.typingPains).dump())
        .bind(4, a.goalFocus)
        .bind(5, a.primaryPocket)
        .bind(6, a.privacyMode);
    s.run();
  });
}

// token_hash is the primary key, so adding the same hash twice is an error, not an update.
// sessionUser finds the session only by exactly the same text.
void SqliteBackendStore::addSession(const std::string& tokenHash, int64_t userId,
                                    const std::string& createdAt) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    writer_->prepare("INSERT INTO sessions (token_hash, user_id, created_at) VALUES (?1, ?2, ?3)")
        .bind(1, tokenHash)
        .bind(2, userId)
        .bind(3, createdAt)
        .run();
  });
}

// Resolves the session and its user in one query, so nothing can change between the two steps. For
// an unknown hash the subquery gives NULL, which equals no id, and the result is nullopt.
std::optional<StoredUser> SqliteBackendStore::sessionUser(const std::string& tokenHash) {
  ReaderLease lease(*this);
  auto s = lease.db().prepare(std::string("SELECT ") + userColumns +
                              " FROM users WHERE id = "
                              "(SELECT user_id FROM sessions WHERE token_hash = ?1)");
  s.bind(1, tokenHash);
  if (!s.step())
    return std::nullopt;
  return readUser(s);
}

void SqliteBackendStore::deleteSession(const std::string& tokenHash) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    writer_->prepare("DELETE FROM sessions WHERE token_hash = ?1").bind(1, tokenHash).run();
  });
}

// user_id is the primary key, so a user has at most one code. A new one replaces the old and sets
// attempts back to 0, whatever code.attempts holds, so failures with the old code do not count
// against it.
void SqliteBackendStore::setVerificationCode(int64_t userId, const VerificationCode& code) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    writer_
        ->prepare("INSERT INTO verification_codes (user_id, code_hash, expires_at, attempts) "
                  "VALUES (?1, ?2, ?3, 0) ON CONFLICT(user_id) DO UPDATE SET "
                  "code_hash = excluded.code_hash, expires_at = excluded.expires_at, attempts = 0")
        .bind(1, userId)
        .bind(2, code.codeHash)
        .bind(3, code.expiresAtUnix)
        .run();
  });
}

// Gives the code back even when it has expired or has many failed attempts; judging expires_at and
// attempts is left to the caller.
std::optional<VerificationCode> SqliteBackendStore::verificationCode(int64_t userId) {
  ReaderLease lease(*this);
  auto s = lease.db().prepare(
      "SELECT code_hash, expires_at, attempts FROM verification_codes WHERE user_id = ?1");
  s.bind(1, userId);
  if (!s.step())
    return std::nullopt;
  return VerificationCode{s.text(0), s.integer(1), static_cast<int>(s.integer(2))};
}

// The addition happens inside SQL, so two failures at the same moment both count, where reading
// and writing back separately could lose one. A user without a code changes no row.
void SqliteBackendStore::countFailedVerification(int64_t userId) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    writer_->prepare("UPDATE verification_codes SET attempts = attempts + 1 WHERE user_id = ?1")
        .bind(1, userId)
        .run();
  });
}

void SqliteBackendStore::clearVerificationCode(int64_t userId) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    writer_->prepare("DELETE FROM verification_codes WHERE user_id = ?1").bind(1, userId).run();
  });
}

// A user has at most one pending reset: a second request overwrites the hash, and the earlier
// token no longer matches. The conflict clause covers user_id alone, so a hash already held by
// another user fails on its UNIQUE rule.
void SqliteBackendStore::setPasswordReset(const PasswordReset& reset) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    writer_
        ->prepare("INSERT INTO password_resets (user_id, token_hash, expires_at) VALUES "
                  "(?1, ?2, ?3) ON CONFLICT(user_id) DO UPDATE SET "
                  "token_hash = excluded.token_hash, expires_at = excluded.expires_at")
        .bind(1, reset.userId)
        .bind(2, reset.tokenHash)
        .bind(3, reset.expiresAtUnix)
        .run();
  });
}

// Does not look at the expiry, which it returns for the caller to check; resetPassword tests it
// again for itself.
std::optional<PasswordReset> SqliteBackendStore::passwordReset(const std::string& tokenHash) {
  ReaderLease lease(*this);
  auto s = lease.db().prepare(
      "SELECT user_id, token_hash, expires_at FROM password_resets WHERE token_hash = ?1");
  s.bind(1, tokenHash);
  if (!s.step())
    return std::nullopt;
  return PasswordReset{s.integer(0), s.text(1), s.integer(2)};
}

// Checks the token, changes the password and uses up the token in one transaction under
// writerMutex_, so a token works once: a second call with it finds no row and gets nullopt. The
// expiry has to lie after nowUnix: with expires_at 1000, a call at 999 succeeds and one at 1000
// does not.
std::optional<int64_t> SqliteBackendStore::resetPassword(const std::string& tokenHash,
                                                         int64_t nowUnix,
                                                         const std::string& newPasswordHash) {
  std::lock_guard lock(writerMutex_);
  std::optional<int64_t> userId;
  writer_->transaction([&] {
    userId.reset();
    int64_t id = 0;
    {
      // The inner block destroys this SELECT before the writes below, so that no read is still
      // open on the connection when they run.
      auto pending = writer_->prepare(
          "SELECT user_id FROM password_resets WHERE token_hash = ?1 AND expires_at > ?2");
      pending.bind(1, tokenHash).bind(2, nowUnix);
      if (!pending.step())
        return;
      id = pending.integer(0);
    }
    writer_->prepare("UPDATE users SET password_hash = ?2 WHERE id = ?1")
        .bind(1, id)
        .bind(2, newPasswordHash)
        .run();
    // Ends all of the user's sessions, including those opened with the old password.
    writer_->prepare("DELETE FROM sessions WHERE user_id = ?1").bind(1, id).run();
    writer_->prepare("DELETE FROM password_resets WHERE user_id = ?1").bind(1, id).run();
    userId = id;
  });
  return userId;
}

std::vector<std::string> SqliteBackendStore::dictionary(int64_t userId) {
  ReaderLease lease(*this);
  auto s = lease.db().prepare("SELECT dictionary FROM users WHERE id = ?1");
  s.bind(1, userId);
  if (!s.step())
    return {};
  // Reads leniently: text that does not parse or is not an array gives an empty list, as an
  // unknown user does, and elements that are not strings are skipped, so ["foo", 3, "bar"] gives
  // foo and bar.
  auto words = parseJsonOrDiscarded(s.text(0));
  if (!words.is_array())
    return {};
  std::vector<std::string> out;
  for (const auto& w : words)
    if (w.is_string())
      out.push_back(w.get<std::string>());
  return out;
}

// Replaces the whole list rather than adding to it. The words are stored as a JSON array, an empty
// list as []; dump() throws on text that is not valid UTF-8, and then the update does not run.
void SqliteBackendStore::setDictionary(int64_t userId, const std::vector<std::string>& words) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    writer_->prepare("UPDATE users SET dictionary = ?2 WHERE id = ?1")
        .bind(1, userId)
        .bind(2, nlohmann::json(words).dump())
        .run();
  });
}

// The text is stored as given, without being parsed, so it is up to the caller that it is valid
// JSON.
void SqliteBackendStore::setNotificationPrefs(int64_t userId, const std::string& prefsJson) {
  std::lock_guard lock(writerMutex_);
  writer_->transaction([&] {
    writer_->prepare("UPDATE users SET notification_prefs = ?2 WHERE id = ?1")
        .bind(1, userId)
        .bind(2, prefsJson)
        .run();
  });
}

// nullopt stands both for an unknown user and for one without saved preferences; the caller cannot
// tell them apart. profileImage does the same.
std::optional<std::string> SqliteBackendStore::notificationPrefs(int64_t userId) {
  ReaderLease lease(*this);
  auto s = lease.db().prepare("SELECT notification_prefs FROM users WHERE id = ?1");
  s.bind(1, userId);
  return s.step() ? s.optionalText(0) : std::nullopt;
}

std::optional<std::string> SqliteBackendStore::profileImage(int64_t userId) {
  ReaderLease lease(*this);
  auto s = lease.db().prepare("SELECT profile_image FROM users WHERE id = ?1");
  s.bind(1, userId);
  return s.step() ? s.optionalText(0) : std::nullopt;
}

// Hands over one note at a time, highest id first, so the full list is never held in memory here.
// The lease lasts for the whole walk: a slow `visit` keeps a connection from other threads, and
// one that calls a reading method of the store needs a second connection from the same pool. Each
// row is a fresh object, so `visit` may change it or move from it.
void SqliteBackendStore::forEachNote(int64_t userId,
                                     const std::function<void(StoredNote&)>& visit) {
  ReaderLease lease(*this);
  auto s = lease.db().prepare(std::string("SELECT ") + noteColumns +
                              " FROM notes WHERE user_id = ?1 ORDER BY id DESC");
  s.bind(1, userId);
  while (s.step()) {
    StoredNote row = readNote(s);
    visit(row);
  }
}

std::optional<StoredNote> SqliteBackendStore::note(int64_t userId, int64_t noteId) {
  ReaderLease lease(*this);
  return noteOn(lease.db(), userId, noteId);
}

// Lets a client repeat a request: when the user already has a note with this clientKey, that note
// comes back and nothing is inserted. Its stored clientBodyHash comes along, so the caller can
// tell a true repeat from another body under the same key. The look-up and the insert share the
// mutex and the transaction, so two requests with one key cannot both insert.
StoredNote SqliteBackendStore::createNote(const StoredNote& n) {
  std::lock_guard lock(writerMutex_);
  StoredNote created = n;
  writer_->transaction([&] {
    if (n.clientKey) {
      auto known = writer_->prepare(std::string("SELECT ") + noteColumns +
                                    ", client_body_hash FROM notes WHERE user_id = ?1 AND "
                                    "client_key = ?2");
      known.bind(1, n.userId).bind(2, *n.clientKey);
      if (known.step()) {
        created = readNote(known);
        created.clientKey = n.clientKey;
        // Index 15 is the column appended after the fifteen of noteColumns.
        created.clientBodyHash = known.optionalText(15);
        return;
      }
    }
    auto s = writer_->prepare(
        "INSERT INTO notes (user_id, title, transcript, enhanced_text, category, workflow_type, "
        "created_at, updated_at, duration_seconds, platform, source_app, source_bundle_id, "
        "intents_json, timezone, client_key, client_body_hash) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, "
        "?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    s.bind(1, n.userId)
        .bind(2, n.title)
        .bind(3, n.transcript)
        .bind(4, n.enhancedText)
        .bind(5, n.category)
        .bind(6, n.workflowType)
        .bind(7, n.createdAt)
        .bind(8, n.updatedAt)
        .bind(9, n.durationSeconds)
        .bind(10, n.platform)
        .bind(11, n.sourceApp)
        .bind(12, n.sourceBundleId)
        .bind(13, n.intentsJson)
        .bind(14, n.timezone)
        .bind(15, n.clientKey)
        .bind(16, n.clientBodyHash);
    s.run();
    created.id = writer_->lastInsertId();
  });
  return created;
}

std::optional<StoredNote> SqliteBackendStore::updateNote(int64_t userId, int64_t noteId,
                                                         const NoteChanges& c) {
  std::lock_guard lock(writerMutex_);
  std::optional<StoredNote> updated;
  writer_->transaction([&] {
    // A parameter bound as NULL keeps the stored value, so a change of the title alone leaves the
    // transcript as it is, and no field can be set back to NULL this way; an empty text is not
    // NULL and does replace the old one. updated_at has no such guard and is written each time.
    auto s = writer_->prepare(
        "UPDATE notes SET title = COALESCE(?3, title), transcript = COALESCE(?4, transcript), "
        "enhanced_text = COALESCE(?5, enhanced_text), category = COALESCE(?6, category), "
        "timezone = COALESCE(?7, timezone), updated_at = ?8 WHERE id = ?1 AND user_id = ?2");
    s.bind(1, noteId)
        .bind(2, userId)
        .bind(3, c.title)
        .bind(4, c.transcript)
        .bind(5, c.enhancedText)
        .bind(6, c.category)
        .bind(7, c.timezone)
        .bind(8, c.updatedAt);
    s.run();
    // SQLite counts the rows the UPDATE matched, even if their values stayed the same, so 0 means
    // that this user has no such note.
    if (writer_->changes() == 0)
      return;
    // Read on the writer, because a pooled reader would not see the change before it is committed.
    updated = noteOn(*writer_, userId, noteId);
  });
  return updated;
}

bool SqliteBackendStore::deleteNote(int64_t userId, int64_t noteId) {
  std::lock_guard lock(writerMutex_);
  bool deleted = false;
  writer_->transaction([&] {
    writer_->prepare("DELETE FROM notes WHERE id = ?1 AND user_id = ?2")
        .bind(1, noteId)
        .bind(2, userId)
        .run();
    // Only the note itself counts here, not actions removed through the cascade. Another user's
    // note gives false, like a missing one.
    deleted = writer_->changes() > 0;
  });
  return deleted;
}

// All or nothing: the first loop checks each id, and a single one that is missing or belongs to
// another user ends the call with nullopt before a note is deleted. An empty list passes the check
// and gives 0, not nullopt.
std::optional<int64_t> SqliteBackendStore::deleteNotes(int64_t userId,
                                                       const std::vector<int64_t>& ids) {
  // Repeated ids count once: 7, 7 and 9 delete two notes and give 2.
  std::set<int64_t> distinct(ids.begin(), ids.end());
  std::lock_guard lock(writerMutex_);
  std::optional<int64_t> count;
  writer_->transaction([&] {
    for (int64_t id : distinct) {
      auto check = writer_->prepare("SELECT 1 FROM notes WHERE id = ?1 AND user_id = ?2");
      check.bind(1, id).bind(2, userId);
      if (!check.step())
        return;
    }
    for (int64_t id : distinct)
      writer_->prepare("DELETE FROM notes WHERE id = ?1 AND user_id = ?2")
          .bind(1, id)
          .bind(2, userId)
          .run();
    count = static_cast<int64_t>(distinct.size());
  });
  return count;
}

std::vector<StoredAction> SqliteBackendStore::actions(int64_t userId, const std::string& status,
                                                      std::optional<int64_t> noteId) {
  // With ?2 NULL the note filter is always true, so one query serves both cases; the two places
  // marked ?2 share one binding. A status other than the three below adds no condition and lists
  // all the actions. Only fixed text is appended, never the caller's string.
  std::string where = "WHERE a.user_id = ?1 AND (?2 IS NULL OR a.note_id = ?2)";
  if (status == "open")
    where += " AND a.done_at IS NULL AND a.dismissed_at IS NULL";
  else if (status == "done")
    where += " AND a.done_at IS NOT NULL";
  else if (status == "dismissed")
    where += " AND a.dismissed_at IS NOT NULL";
  ReaderLease lease(*this);
  auto s = lease.db().prepare(std::string(actionSelect) + where + " ORDER BY a.id");
  s.bind(1, userId);
  if (noteId)
    s.bind(2, *noteId);
  else
    s.bindNull(2);
  std::vector<StoredAction> out;
  while (s.step())
    out.push_back(readAction(s));
  return out;
}

std::vector<StoredAction> SqliteBackendStore::addActions(int64_t userId, int64_t noteId,
                                                         const std::vector<std::string>& fields,
                                                         const std::string& createdAt) {
  std::lock_guard lock(writerMutex_);
  std::vector<int64_t> ids;
  writer_->transaction([&] {
    for (const auto& f : fields) {
      // The values come from a SELECT on the note, so the ownership check is part of the insert:
      // one row when the note belongs to the user, none otherwise. A wrong note thus gives an
      // empty result rather than an error.
      writer_
          ->prepare("INSERT INTO actions (note_id, user_id, fields, created_at) "
                    "SELECT id, user_id, ?3, ?4 FROM notes WHERE id = ?1 AND user_id = ?2")
          .bind(1, noteId)
          .bind(2, userId)
          .bind(3, f)
          .bind(4, createdAt)
          .run();
      // After an insert of no rows the last id is still that of an earlier insert, so the count
      // has to be asked first.
      if (writer_->changes() > 0)
        ids.push_back(writer_->lastInsertId());
    }
  });
  std::vector<StoredAction> out;
  for (int64_t id : ids) {
    // Reads the actions back for the note's title, which the insert does not have. writerMutex_ is
    // still held, so no other call of this store can change them in between, and they come out in
    // the order of `fields`.
    auto s = writer_->prepare(std::string(actionSelect) + "WHERE a.id = ?1");
    s.bind(1, id);
    if (s.step())
      out.push_back(readAction(s));
  }
  return out;
}

} // namespace orv
