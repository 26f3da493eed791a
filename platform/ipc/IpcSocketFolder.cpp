/*
 * Keeps the service sockets in a folder open to our user alone. path() and socketPath() only build
 * names, so ensure() must run before a socket is made there.
 */
#include "platform/ipc/IpcSocketFolder.h"

#include "base/Paths.h"
#include "platform/ipc/IpcError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace orv {

fs::path IpcSocketFolder::path() {
  return Paths::runtimeDir() / "orvindle";
}

fs::path IpcSocketFolder::ensure() {
  fs::path folder = path();
  // Made without looking first, so of two services starting together the later one sees EEXIST and
  // goes on to the same checks.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw IpcError{IpcError::Kind::socketFailed, errno};
  struct stat status {};
  // lstat() reports a link as a link, so one that points to a folder fails the S_ISDIR test.
  if (::lstat(folder.c_str(), &status) != 0)
    throw IpcError{IpcError::Kind::socketFailed, errno};
  if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
    throw IpcError{IpcError::Kind::folderNotPrivate, 0};
  if ((status.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
    throw IpcError{IpcError::Kind::socketFailed, errno};
  return folder;
}

fs::path IpcSocketFolder::socketPath(const std::string& serviceName) {
  return path() / serviceName;
}

} // namespace orv
