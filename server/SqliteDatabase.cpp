#include "server/SqliteDatabase.h"

#include "server/SqliteError.h"

#include <chrono>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orv {

namespace {

// Accounts and notes are the owner's only: the file is created (or set) 0600 before SQLite
// opens it, and SQLite gives its journal files the database's mode. A file that exists is never
// opened here: closing any descriptor of a file drops every lock this process holds on it,
// those of the connections already open on it included, and another process's SQLite would then
// take the database for unused, fold its log into the file and delete it under the server.
void ownerOnly(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
      ::close(fd); // a new file: no connection of this process has it open yet
    return;        // otherwise SQLite reports why it cannot open it
  }
  if (S_ISREG(st.st_mode) && (st.st_mode & 077) != 0)
    ::chmod(file.c_str(), st.st_mode & 0700);
}

} // namespace

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, int busyTimeoutMs) {
  // Process-wide settings, taken only before SQLite's first use. Memory statistics put one
  // mutex around every allocation, which the connections of a busy server queue for. And a
  // write makes every other connection drop its cached pages; with one block of 256 page
  // buffers per connection (about 1 MB), reading them back reuses that block instead of
  // allocating, freeing and faulting in every page again.
  static const int noMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  static const int pageBuffersKept = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 256);
  (void)noMemoryStatistics;
  (void)pageBuffersKept;
  ownerOnly(file);
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(rc, "open " + file.string() + ": " + message);
  }
  sqlite3_busy_timeout(db_, busyTimeoutMs);
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=NORMAL");
  exec("PRAGMA foreign_keys=ON");
}

SqliteDatabase::~SqliteDatabase() {
  for (auto& [sql, kept] : kept_)
    sqlite3_finalize(kept.stmt);
  sqlite3_close_v2(db_);
}

SqliteStatement SqliteDatabase::prepare(std::string_view sql) {
  auto it = kept_.find(sql);
  if (it == kept_.end()) {
    it = kept_.emplace(std::string(sql), KeptStatement{}).first;
    KeptStatement& kept = it->second;
    int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &kept.stmt, nullptr);
    if (rc != SQLITE_OK) {
      kept_.erase(it);
      throw SqliteError(rc, std::string("prepare: ") + sqlite3_errmsg(db_));
    }
  }
  KeptStatement& kept = it->second;
  if (kept.inUse)
    return SqliteStatement(db_, sql);
  return SqliteStatement(db_, kept.stmt, &kept.inUse);
}

void SqliteDatabase::handOverCheckpoints(std::function<void(int pages)> onCommit) {
  onCommit_ = std::move(onCommit);
  if (!onCommit_) {
    sqlite3_wal_autocheckpoint(db_, 1000); // SQLite's own again
    return;
  }
  // Replaces SQLite's own hook, which checkpoints in the committing thread.
  sqlite3_wal_hook(
      db_,
      [](void* self, sqlite3*, const char*, int pages) {
        static_cast<SqliteDatabase*>(self)->onCommit_(pages);
        return SQLITE_OK;
      },
      this);
}

bool SqliteDatabase::checkpoint() {
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc == SQLITE_BUSY)
    return false;
  if (rc != SQLITE_OK)
    throw SqliteError(rc, std::string("checkpoint: ") + sqlite3_errmsg(db_),
                      sqlite3_system_errno(db_));
  return true;
}

void SqliteDatabase::exec(std::string_view sql) {
  char* error = nullptr;
  std::string text(sql);
  int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw SqliteError(rc, message, sqlite3_system_errno(db_));
  }
}

int64_t SqliteDatabase::lastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

int SqliteDatabase::changes() const {
  return sqlite3_changes(db_);
}

void SqliteDatabase::transaction(const std::function<void()>& work) {
  constexpr int attempts = 5;
  for (int attempt = 1;; ++attempt) {
    try {
      prepare("BEGIN IMMEDIATE").run();
    } catch (const SqliteError& e) {
      if (!e.isBusy() || attempt == attempts)
        throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
      continue;
    }
    try {
      work();
      prepare("COMMIT").run();
      return;
    } catch (const SqliteError& e) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      if (!e.isBusy() || attempt == attempts)
        throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
    } catch (...) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
  }
}

} // namespace orv
