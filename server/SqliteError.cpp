/*
 * Sorts failures by primary code, the low byte, so extended codes match too: SQLITE_BUSY_SNAPSHOT,
 * 517, masks to 5, SQLITE_BUSY.
 */
#include "server/SqliteError.h"

#include <sqlite3.h>

#include <cerrno>

namespace orv {

bool SqliteError::isBusy() const {
  int primary = code_ & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool SqliteError::isOutOfSpace() const {
  int primary = code_ & 0xff;
  return primary == SQLITE_FULL ||
         (primary == SQLITE_IOERR &&
          (systemErrno_ == ENOSPC || systemErrno_ == EDQUOT || systemErrno_ == EFBIG));
}

} // namespace orv
