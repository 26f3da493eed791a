#pragma once

#include "platform/ipc/IpcListener.h"
#include "platform/ipc/IpcPeerCheck.h"

#include <optional>

namespace orv {

// Decides who the launcher serves: a process of our user running the application installed
// beside the launcher (checked by the socket layer before this runs). Each accepted connection
// gets its own Tarnwick; the connection's end cancels that object's preparation.
class ListenerDelegate {
public:
  // The application beside the running launcher; when that folder cannot be known, nothing is
  // admitted and every connection is refused.
  static IpcPeerCheck admittedPeers();

  std::optional<IpcListener::Session> shouldAcceptNewConnection(const IpcPeer& peer);
};

} // namespace orv
