#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

namespace orv {

// The process at the other end of a Unix-domain socket, as the kernel reports it.
struct IpcPeer {
  pid_t pid = 0;
  uid_t uid = 0;
  std::filesystem::path executable; // /proc/PID/exe; " (deleted)" when the file has gone

  // Nothing when the kernel does not say (not a Unix socket, the process already gone).
  static std::optional<IpcPeer> of(int fd);
};

} // namespace orv
