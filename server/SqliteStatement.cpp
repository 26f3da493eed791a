/*
 * Carries one SQLite statement through its use: values are bound, step() moves from row to row,
 * and the column readers look at the row it stopped on, so they need a step() that returned true.
 * The statement is either compiled here and finalized at the end, or borrowed from the connection;
 * a null inUse_ marks the first kind. Failures to compile or step surface as SqliteError.
 */
#include "server/SqliteStatement.h"

#include "server/SqliteError.h"

#include <sqlite3.h>

namespace orv {
namespace {
// Message and system error number come from the connection's last failure, so call this before
// anything else uses the connection.
[[noreturn]] void fail(sqlite3* db, int rc, std::string_view what) {
  throw SqliteError(rc, std::string(what) + ": " + sqlite3_errmsg(db), sqlite3_system_errno(db));
}
} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK)
    fail(db, rc, "prepare");
}

// While the flag is set, SqliteDatabase::prepare compiles a separate statement for the same text,
// so nested uses don't reset each other.
SqliteStatement::SqliteStatement(sqlite3* db, sqlite3_stmt* kept, bool* inUse)
    : db_(db), stmt_(kept), inUse_(inUse) {
  *inUse_ = true;
}

SqliteStatement::~SqliteStatement() {
  if (!inUse_) {
    sqlite3_finalize(stmt_);
    return;
  }
  sqlite3_reset(stmt_); // also ends the read it may hold open
  // A reset keeps bound values; without this the next borrower would inherit them for any
  // parameter it leaves unbound.
  sqlite3_clear_bindings(stmt_);
  *inUse_ = false;
}

// Parameter indexes start at 1, while column indexes start at 0.
SqliteStatement& SqliteStatement::bind(int index, int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value) {
  sqlite3_bind_double(stmt_, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go before step().
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::string_view bytes) {
  sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<std::string>& text) {
  return text ? bind(index, std::string_view(*text)) : bindNull(index);
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<double>& value) {
  return value ? bind(index, *value) : bindNull(index);
}

SqliteStatement& SqliteStatement::bind(int index, const std::optional<bool>& value) {
  // The cast selects the integer overload; a plain int would be ambiguous between int64_t and
  // double.
  return value ? bind(index, int64_t(*value ? 1 : 0)) : bindNull(index);
}

bool SqliteStatement::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW)
    return true;
  if (rc == SQLITE_DONE)
    return false;
  fail(db_, rc, "step");
}

void SqliteStatement::run() {
  while (step()) {
  }
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::real(int column) const {
  return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::text(int column) const {
  const unsigned char* p = sqlite3_column_text(stmt_, column);
  // Asked after the text call, which may convert the value: the integer 42 then counts 2 bytes.
  int n = sqlite3_column_bytes(stmt_, column);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

std::optional<std::string> SqliteStatement::optionalText(int column) const {
  if (isNull(column))
    return std::nullopt;
  return text(column);
}

std::optional<double> SqliteStatement::optionalReal(int column) const {
  if (isNull(column))
    return std::nullopt;
  return real(column);
}

std::optional<bool> SqliteStatement::optionalBool(int column) const {
  if (isNull(column))
    return std::nullopt;
  return integer(column) != 0;
}

} // namespace orv
