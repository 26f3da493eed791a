/*
 * Turns a failed socket setup into a sentence for the user; only socketFailed adds the system's
 * text for the saved errno.
 */
#include "platform/ipc/IpcError.h"

#include <cstring>

namespace orv {

std::string IpcError::description() const {
  switch (kind) {
  case Kind::folderNotPrivate:
    return "The service socket folder is not private to this user.";
  case Kind::pathTooLong:
    return "The service socket path is too long.";
  case Kind::alreadyRunning:
    return "The service is already running.";
  case Kind::socketFailed:
    return std::string("The service socket failed: ") + std::strerror(code);
  }
  return {};
}

} // namespace orv
