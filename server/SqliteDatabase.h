#pragma once

#include "server/SqliteStatement.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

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
  // Each distinct SQL text is compiled once per connection and kept for the next use; a text
  // whose kept statement is still in use gets a fresh one of its own.
  SqliteStatement prepare(std::string_view sql);
  int64_t lastInsertId() const;
  int changes() const;

  // Stops checkpointing inside commits: `onCommit` is called after each commit instead, with
  // the number of pages now in the write-ahead log, to have `checkpoint` run elsewhere. An
  // empty function gives checkpoints back to the commits.
  void handOverCheckpoints(std::function<void(int pages)> onCommit);
  // Copies into the database file what no reader still needs from the log; blocks neither
  // readers nor the writer. Returns false when another checkpoint was running.
  bool checkpoint();

  // Runs `work` inside BEGIN IMMEDIATE ... COMMIT. When another process holds the write lock
  // beyond the busy time-out, the whole transaction is retried a few times before the error
  // reaches the caller. Any exception rolls back.
  void transaction(const std::function<void()>& work);

private:
  struct KeptStatement {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
  };

  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  sqlite3* db_ = nullptr;
  std::function<void(int)> onCommit_;
  std::unordered_map<std::string, KeptStatement, TextHash, std::equal_to<>> kept_;
};

} // namespace orv
