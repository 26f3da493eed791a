#pragma once

#include "app/testkit/ChildOutput.h"

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace orv::testing {

// A process a headless desktop started for a test, its standard output and error on a pipe;
// ended (by its process id) when dropped. Each harness makes its own kind, as it starts it.
class SessionChild : public ChildOutput {
public:
  ~SessionChild();
  SessionChild(const SessionChild&) = delete;
  SessionChild& operator=(const SessionChild&) = delete;

  // Still running; an ended child is reaped and its status kept.
  bool running();
  // Reads the output to its end and waits for the exit: the exit status, or -1 when it was
  // killed after `limit` or ended by a signal.
  int finish(std::chrono::milliseconds limit);
  // Ends it (SIGTERM, then SIGKILL when it lingers) and closes the pipe.
  void stop();

  pid_t pid = -1;

  // Ends the process `pid` as `stop` does and sets it to -1: for a harness's own daemons.
  static void end(pid_t& pid);

protected:
  SessionChild() = default;

private:
  bool reaped();
  std::optional<int> status_;
};

} // namespace orv::testing
