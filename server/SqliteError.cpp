#include "server/SqliteError.h"

#include <sqlite3.h>

namespace orv {

bool SqliteError::isBusy() const {
  int primary = code_ & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace orv
