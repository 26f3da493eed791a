// The detector service: started by the application on demand, it reads other applications'
// windows for it and ends once it has been idle for a while.
#include "base/MemoryHandBack.h"
#include "base/SerialQueue.h"
#include "common/AmbrelleProtocol.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "platform/ipc/IpcError.h"
#include "platform/ipc/IpcListener.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/workspace/X11Workspace.h"
#include "services/ambrelle/AmbrelleListenerDelegate.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#ifndef ORV_BUNDLE_ID
#error "ORV_BUNDLE_ID must be defined by the build"
#endif

using namespace orv;

namespace {

constexpr std::chrono::seconds idleExit{30};

// The idle time before the exit. Test builds take a shorter one from ORV_AMBRELLE_IDLE_MS (whole
// milliseconds), so that their test of the exit need not wait half a minute.
std::chrono::milliseconds idleTime() {
  const char* text =
      IpcPeerCheck::admitsTestPeers() ? std::getenv("ORV_AMBRELLE_IDLE_MS") : nullptr;
  if (!text)
    return idleExit;
  long ms = 0;
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, ms);
  if (error != std::errc() || stop != end || ms <= 0)
    return idleExit;
  return std::chrono::milliseconds(ms);
}

} // namespace

int main() {
  MemoryHandBack::setUpAllocator(); // big frames leave no lasting growth
  // Without a display there are no windows to read: an empty workspace answers.
  std::shared_ptr<Workspace> workspace = X11Workspace::connect();
  Workspace& desktop = workspace ? *workspace : Workspace::shared();
  DbusAccessibility accessibility({[&desktop] {
    auto front = desktop.frontmostApplication();
    return front ? front->processIdentifier : 0;
  }});
  SerialQueue main("main");
  AmbrelleListenerDelegate delegate(accessibility, desktop, main);
  try {
    IpcListener listener(
        std::string(ORV_BUNDLE_ID) + AmbrelleProtocol::serviceSuffix,
        AmbrelleListenerDelegate::admittedPeers(),
        [&delegate](const IpcPeer& peer) { return delegate.shouldAcceptNewConnection(peer); });
    listener.runUntilIdle(idleTime());
  } catch (const IpcError&) {
    return 1; // another instance serves, or the socket cannot be made
  }
  return 0;
}
