/*
 * Starts the launcher as a child process and lets a test talk to it line by line. Bytes written go
 * straight into the child's input pipe; its output is read without blocking into a buffer, from
 * which whole lines are cut. Waiting goes through runUntil, so the application's own work keeps
 * running on the test's thread. Closing the input signals end of file, and the child is killed and
 * reaped on destruction if it has not been reaped before.
 */
#pragma once

#include "base/ManualClock.h"
#include "base/UniqueFd.h"
#include "base/tests/RunUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef ORV_TARNWICK
#error "ORV_TARNWICK must name the built launcher"
#endif

namespace orv::test {

namespace fs = std::filesystem;

// The real launcher as a child with its standard input and output on pipes.
class RelayProcess {
public:
  // `runtime` keeps a service started by mistake away from every other test's socket.
  RelayProcess(std::vector<std::string> args, const fs::path& runtime) {
    // Close-on-exec drops the child's spare pipe ends, while dup2 leaves its copies open. A
    // leftover write end in the child would keep closeInput from ever showing as end of file.
    int in[2], out[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      std::vector<char*> argv;
      args.insert(args.begin(), ORV_TARNWICK);
      for (auto& a : args)
        argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    input_.reset(in[1]);
    output_.reset(out[0]);
    ::fcntl(output_.get(), F_SETFL, O_NONBLOCK);
  }
  ~RelayProcess() {
    // The guard matters: kill with -1 would signal every process this user may reach.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  void write(const std::string& bytes) {
    ::signal(SIGPIPE, SIG_IGN);
    [[maybe_unused]] auto n = ::write(input_.get(), bytes.data(), bytes.size());
  }
  void closeInput() { input_.reset(); }
  // The next output line, running the bridge's main executor meanwhile.
  std::optional<std::string> line(ManualClock& clock,
                                  std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::optional<std::string> found;
    runUntil(
        clock,
        [&] {
          pump();
          auto lf = pending_.find('\n');
          if (lf != std::string::npos) {
            found = pending_.substr(0, lf);
            pending_.erase(0, lf + 1);
          }
          return found.has_value();
        },
        limit);
    return found;
  }
  // The exit status once the process has ended by itself, or -1.
  int exitStatus(ManualClock& clock, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    // This is the raw value from waitpid: exit code 0 gives 0, but exit code 1 gives 256.
    int status = -1;
    runUntil(
        clock, [&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit);
    if (status != -1)
      pid_ = -1;
    pump();
    return status;
  }
  const std::string& unread() {
    pump();
    return pending_;
  }

private:
  void pump() {
    char buffer[65536];
    ssize_t n;
    // Ends on end of file or when the non-blocking pipe is empty.
    while ((n = ::read(output_.get(), buffer, sizeof buffer)) > 0)
      pending_.append(buffer, size_t(n));
  }
  pid_t pid_ = -1;
  UniqueFd input_, output_;
  std::string pending_;
};

} // namespace orv::test
