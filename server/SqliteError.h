#pragma once

#include <stdexcept>
#include <string>

namespace orv {

// A failed SQLite call, with the result code so callers can tell "busy" from real faults, and
// the system's error number behind an I/O error.
class SqliteError : public std::runtime_error {
public:
  SqliteError(int code, const std::string& what, int systemErrno = 0)
      : std::runtime_error(what), code_(code), systemErrno_(systemErrno) {}
  int code() const { return code_; }
  bool isBusy() const;
  // The disk (or the user's quota, or the file size limit) has no room for what was written.
  bool isOutOfSpace() const;

private:
  int code_;
  int systemErrno_;
};

} // namespace orv
