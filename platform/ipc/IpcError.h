#pragma once

#include <string>

namespace orv {

// Why a service socket could not be set up.
struct IpcError {
  enum class Kind {
    folderNotPrivate, // the socket folder is a link, not a folder, or another user's
    pathTooLong,      // the socket path does not fit a Unix socket address
    alreadyRunning,   // another listener answers on the socket
    socketFailed,     // a socket call failed (errno in `code`)
  };
  Kind kind = Kind::socketFailed;
  int code = 0;

  std::string description() const;
};

} // namespace orv
