/*
 * Asks the kernel who holds the other end of a socket: the credentials give process and user, and
 * the process's /proc link gives its executable.
 */
#include "platform/ipc/IpcPeer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace orv {

std::optional<IpcPeer> IpcPeer::of(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || credentials.pid <= 0)
    return std::nullopt;
  std::string link = "/proc/" + std::to_string(credentials.pid) + "/exe";
  std::string target(4096, '\0');
  ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
  // readlink() does not say when it cuts a path short, so a full buffer counts as unknown.
  if (n <= 0 || size_t(n) >= target.size())
    return std::nullopt;
  target.resize(size_t(n));
  return IpcPeer{credentials.pid, credentials.uid, target};
}

} // namespace orv
