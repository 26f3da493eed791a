#include "app/testkit/SessionChild.h"

#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace orv::testing {

SessionChild::~SessionChild() {
  stop();
}

// Whether the child has ended: reaped, its status kept (-1 for a signal, or for a process that
// is not ours to wait for any more).
bool SessionChild::reaped() {
  int status = 0;
  const pid_t done = ::waitpid(pid, &status, WNOHANG);
  if (done == 0)
    return false;
  pid = -1;
  status_ = done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

bool SessionChild::running() {
  return pid > 0 && !reaped();
}

int SessionChild::finish(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (readSome(end)) {
  }
  while (pid > 0 && std::chrono::steady_clock::now() < end) {
    if (reaped())
      return *status_;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (pid > 0) {
    stop();
    return -1;
  }
  return status_.value_or(-1);
}

void SessionChild::stop() {
  end(pid);
  closePipe();
}

void SessionChild::end(pid_t& pid) {
  if (pid <= 0)
    return;
  ::kill(pid, SIGTERM);
  // A desktop's programs may take a while to leave on a loaded machine; then they are killed.
  for (int i = 0; i < 250; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) != 0) { // ended, or not ours to wait for
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

} // namespace orv::testing
