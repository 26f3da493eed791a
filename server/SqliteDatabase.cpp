#include "server/SqliteDatabase.h"

#include "server/SqliteError.h"

#include <chrono>
#include <sqlite3.h>
#include <string>
#include <thread>

namespace orv {

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, int busyTimeoutMs) {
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
  sqlite3_close_v2(db_);
}

void SqliteDatabase::exec(std::string_view sql) {
  char* error = nullptr;
  std::string text(sql);
  int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw SqliteError(rc, message);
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
      exec("BEGIN IMMEDIATE");
    } catch (const SqliteError& e) {
      if (!e.isBusy() || attempt == attempts)
        throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(20 * attempt));
      continue;
    }
    try {
      work();
      exec("COMMIT");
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
