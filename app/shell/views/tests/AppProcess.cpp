/*
 * Runs the built application as a child and collects its standard output through a pipe. The
 * constructor forks and sets up the environment; readUntil() and finish() both pull output through
 * readSome() against one deadline, and the destructor kills what still runs. pid returns to -1
 * once the child is reaped, so a caller that needs the id afterwards must copy it before.
 */
#include "AppProcess.h"

#include "base/tests/BuildFolder.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orv::testing {

namespace fs = std::filesystem;

AppProcess::AppProcess(const fs::path& home, std::vector<std::string> arguments,
                       std::map<std::string, std::string> environment) {
  int fds[2];
  if (::pipe(fds) != 0)
    return;
  const std::string app = buildFolder() / "app" / "orvindle" / "orvindle";
  arguments.insert(arguments.begin(), app);
  pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::unsetenv("DISPLAY");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (home / "no-bus").string()).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("HOME", home.c_str(), 1);
    for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                             "XDG_RUNTIME_DIR"})
      ::setenv(name, (home / name).c_str(), 1);
    // Applied last, so a caller's DISPLAY or QT_QPA_PLATFORM wins over the defaults above.
    for (const auto& [name, value] : environment)
      ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (auto& a : arguments)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(app.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // With the parent's write end closed, read() can report end of file once the child's side is
  // closed.
  out_ = fds[0];
}

AppProcess::~AppProcess() {
  stop();
  if (out_ >= 0)
    ::close(out_);
}

void AppProcess::stop() {
  // A result of 0 means the child still runs; otherwise this call has already reaped it.
  if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  pid = -1;
}

bool AppProcess::readSome(std::chrono::steady_clock::time_point end) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  if (left.count() <= 0)
    return false;
  pollfd p{out_, POLLIN, 0};
  // A timeout or interrupted poll returns true; the next call sees the deadline passed and returns
  // false, or polls again for the time left.
  if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
    return true;
  char buffer[4096];
  ssize_t n = ::read(out_, buffer, sizeof buffer);
  if (n <= 0)
    return false;
  output.append(buffer, static_cast<size_t>(n));
  return true;
}

bool AppProcess::readUntil(const std::string& text, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (output.find(text) == std::string::npos)
    if (!readSome(end))
      return output.find(text) != std::string::npos;
  return true;
}

int AppProcess::finish(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // Draining the pipe first keeps a talkative child from blocking on a full pipe and never
  // exiting.
  while (readSome(end)) {
  }
  if (pid <= 0)
    return -1;
  int status = 0;
  pid_t ended = 0;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end)
    ::usleep(10000);
  if (ended == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    pid = -1;
    return -1;
  }
  pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace orv::testing
