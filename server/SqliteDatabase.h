#pragma once

#include "server/SqliteStatement.h"

#include <filesystem>
#include <functional>
#include <string_view>

struct sqlite3;

namespace orv {

// One SQLite connection in WAL mode with foreign keys on and a busy time-out. Not thread-safe:
// the owner serialises its use.
class SqliteDatabase {
public:
  // Throws SqliteError when the file cannot be opened or configured.
  explicit SqliteDatabase(const std::filesystem::path& file, int busyTimeoutMs = 5000);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  void exec(std::string_view sql);
  SqliteStatement prepare(std::string_view sql) { return SqliteStatement(db_, sql); }
  int64_t lastInsertId() const;
  int changes() const;

  // Runs `work` inside BEGIN IMMEDIATE ... COMMIT. When another process holds the write lock
  // beyond the busy time-out, the whole transaction is retried a few times before the error
  // reaches the caller. Any exception rolls back.
  void transaction(const std::function<void()>& work);

private:
  sqlite3* db_ = nullptr;
};

} // namespace orv
