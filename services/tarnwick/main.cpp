// The agent launcher: started by the application on demand, it serves the application's
// socket until it has been idle for a while.
#include "base/Log.h"
#include "base/MemoryHandBack.h"
#include "platform/ipc/IpcError.h"
#include "platform/ipc/IpcListener.h"
#include "services/tarnwick/AgentNotesStdio.h"
#include "services/tarnwick/ListenerDelegate.h"
#include "services/tarnwick/MeetingJobRunner.h"

#include <chrono>
#include <string>
#include <thread>

#ifndef ORV_BUNDLE_ID
#error "ORV_BUNDLE_ID must be defined by the build"
#endif

using namespace orv;

namespace {

// Started on demand, so it need not outlive its callers for long.
constexpr auto idleExit = std::chrono::seconds(60);

int serve() {
  ListenerDelegate delegate;
  try {
    IpcListener listener(
        ORV_BUNDLE_ID ".Tarnwick", ListenerDelegate::admittedPeers(),
        [&delegate](const IpcPeer& peer) { return delegate.shouldAcceptNewConnection(peer); });
    // A meeting job that runs or waits holds the exit off.
    listener.runUntilIdle(idleExit, [] { return MeetingJobRunner::hasActiveJobs(); });
    return 0;
  } catch (const IpcError& e) {
    Log::line("Tarnwick", e.description());
    return 1;
  }
}

} // namespace

int main(int argc, char** argv) {
  MemoryHandBack::setUpAllocator(); // big frames leave no lasting growth
  // Started by a coding agent as its notes server: exactly the flag and the connection file.
  if (argc == 3 && std::string(argv[1]) == "--notes-mcp") {
    AgentNotesStdio::run(argv[2]);
    return 0;
  }
  return serve();
}
