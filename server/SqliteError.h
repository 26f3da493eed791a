#pragma once

#include <stdexcept>
#include <string>

namespace orv {

// A failed SQLite call, with the result code so callers can tell "busy" from real faults.
class SqliteError : public std::runtime_error {
public:
  SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }
  bool isBusy() const;

private:
  int code_;
};

} // namespace orv
