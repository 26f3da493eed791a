/*
 * Checks that SIGTERM and SIGINT each end the application in order: it reports its termination and
 * exits with status 0 instead of dying from the signal. Child forks the program and gathers its
 * output; the test waits for the hot key line, sends the signal and then reaps the process itself.
 * Child's destructor cleans up when a failed assertion leaves the test early.
 */
#include "base/tests/BuildFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The application started as a child under offscreen Qt with folders of its own; its standard
// output is read through a pipe.
struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string output;

  explicit Child(const fs::path& home) {
    const std::string app =
        (orv::testing::buildFolder() / "app" / "orvindle" / "orvindle").string();
    int fds[2];
    if (::pipe(fds) != 0)
      return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      ::unsetenv("DISPLAY");
      ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("HOME", home.c_str(), 1);
      // Each folder is named after its variable, such as home/XDG_DATA_HOME, so paths built from
      // them stay under the test's home.
      for (const char* name : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME",
                               "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        ::setenv(name, (home / name).c_str(), 1);
      ::execl(app.c_str(), app.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    out = fds[0];
  }
  ~Child() {
    // Zero from WNOHANG means the child still runs and has to be killed; one that has already
    // ended is reaped by this same call.
    if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (out >= 0)
      ::close(out);
  }

  // Reads until `text` appears or the output ends; false after `limit`.
  bool readUntil(const std::string& text, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The search covers everything gathered so far, so text that came in during an earlier call,
    // or split over two reads, is still found.
    while (output.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0)
        return false;
      pollfd p{out, POLLIN, 0};
      // A timeout or an interrupted wait goes round again, where the deadline decides.
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
        continue;
      char buffer[4096];
      ssize_t n = ::read(out, buffer, sizeof buffer);
      if (n <= 0)
        return output.find(text) != std::string::npos;
      output.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
};

TEST(QuitSignal, TerminationSignalsRunTheTerminationHook) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    // The process number and the signal number keep parallel runs and the two rounds in separate
    // folders.
    fs::path home = fs::temp_directory_path() /
                    ("orv-quit-" + std::to_string(::getpid()) + "-" + std::to_string(sig));
    fs::remove_all(home);
    fs::create_directories(home);
    Child app(home);
    ASSERT_GT(app.pid, 0);
    // The launch routine has run once it reports on the hot keys (no X display here).
    ASSERT_TRUE(app.readUntil("[Hotkey] global hot keys are unavailable", std::chrono::seconds(60)))
        << app.output;
    ::kill(app.pid, sig);
    EXPECT_TRUE(app.readUntil("[App] Terminating", std::chrono::seconds(30))) << app.output;
    int status = 0;
    ASSERT_EQ(::waitpid(app.pid, &status, 0), app.pid);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WIFEXITED(status))
      EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child is already reaped, so the destructor must not wait for it again.
    app.pid = -1;
    fs::remove_all(home);
  }
}

} // namespace
