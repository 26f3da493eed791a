#pragma once

#include "base/Executor.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/ipc/IpcListener.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/workspace/Workspace.h"

#include <optional>

namespace orv {

// Decides whom the detector service serves: a process of our user running the application
// installed beside the service (the socket layer checks both before this runs). Each accepted
// connection gets its own AmbrelleService, with its own detector and scan queue.
class AmbrelleListenerDelegate {
public:
  AmbrelleListenerDelegate(Accessibility& accessibility, Workspace& workspace, Executor& main)
      : accessibility_(accessibility), workspace_(workspace), main_(main) {}

  // The application beside the running service; when that folder cannot be known, nothing is
  // admitted and every connection is refused.
  static IpcPeerCheck admittedPeers();

  std::optional<IpcListener::Session> shouldAcceptNewConnection(const IpcPeer& peer);

private:
  Accessibility& accessibility_;
  Workspace& workspace_;
  Executor& main_;
};

} // namespace orv
