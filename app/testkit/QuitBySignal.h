#pragma once

#include <sys/types.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace orv::testing {

// Ends the application in a harness's child `app` as a session's end does (SIGTERM) and reaps
// it: its exit status, or -1 when a signal ended it or it had not ended within `limit` (then it
// is killed). Its log is read on meanwhile, up to its termination line.
template <class Child>
int quitBySignal(Child& app, std::chrono::milliseconds limit = std::chrono::minutes(2)) {
  if (app.pid <= 0)
    return -1;
  ::kill(app.pid, SIGTERM);
  app.readUntil("[App] Terminating", limit, 0);
  int status = 0;
  for (auto until = std::chrono::steady_clock::now() + limit;
       std::chrono::steady_clock::now() < until;) {
    if (::waitpid(app.pid, &status, WNOHANG) == app.pid) {
      app.pid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  app.stop();
  return -1;
}

} // namespace orv::testing
