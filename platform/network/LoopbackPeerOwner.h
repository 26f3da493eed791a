#pragma once

#include <sys/types.h>

#include <optional>

namespace orv {

// Which user owns the other end of an accepted loopback TCP connection (IPv4 or IPv6): the
// kernel's socket diagnostics are asked for the peer's own socket (its address is this one's
// remote address).
// Unlike a Unix socket's SO_PEERCRED, TCP carries no credentials, so this is how a loopback
// listener tells its own user's clients from another account's.
class LoopbackPeerOwner {
public:
  // Nothing when the peer's socket is gone or cannot be found.
  static std::optional<uid_t> of(int connectedFd);
};

} // namespace orv
