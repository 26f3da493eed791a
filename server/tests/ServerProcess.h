#pragma once

#include "base/tests/BuildFolder.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orv::test {

// A real orvindle-server child process. Its standard output is read line by line; the port
// comes from its "listening on" line, and verification codes from its log.
class ServerProcess {
public:
  // `descriptors`: the child's limit of open descriptors, when given.
  // A small disk of the child's own: a tmpfs of `bytes` mounted on `folder` in a mount
  // namespace of its own (so it goes with the child). Needs root; without it the child ends
  // at once.
  struct SmallDisk {
    std::filesystem::path folder;
    size_t bytes = 0;
  };

  ServerProcess(const std::vector<std::string>& args, const std::filesystem::path& dataHome,
                std::optional<rlim_t> descriptors = std::nullopt,
                std::optional<SmallDisk> disk = std::nullopt) {
    const std::string diskFolder = disk ? disk->folder.string() : std::string();
    const std::string diskOptions = disk ? "size=" + std::to_string(disk->bytes) : std::string();
    int out[2];
    if (pipe(out) != 0)
      throw std::runtime_error("pipe failed");
    // Everything the child needs is prepared before fork(): only async-signal-safe calls
    // happen between fork() and exec().
    std::string exe = (orv::testing::buildFolder() / "server" / "orvindle-server").string();
    std::vector<std::string> argStore{exe};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<std::string> envStore{"XDG_DATA_HOME=" + dataHome.string()};
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0)
        envStore.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : argStore)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStore)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      // A test that dies without its destructors (a lost X connection ends a process at once)
      // takes its backend with it.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      if (descriptors) {
        rlimit limit{*descriptors, *descriptors};
        setrlimit(RLIMIT_NOFILE, &limit);
      }
      if (!diskFolder.empty() &&
          (unshare(CLONE_NEWNS) != 0 ||
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
           mount("tmpfs", diskFolder.c_str(), "tmpfs", 0, diskOptions.c_str())))
        _exit(126);
      execve(exe.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    reader_ = std::thread([this, fd = out[0]] { readLines(fd); });
  }

  ~ServerProcess() {
    stop();
    if (reader_.joinable())
      reader_.join();
  }

  // The port of the "listening on" line; nothing when the process ended or 30 s passed.
  std::optional<int> waitForPort() {
    auto line = waitForLine("listening on", std::chrono::seconds(30));
    if (!line)
      return std::nullopt;
    auto colon = line->rfind(':');
    return std::stoi(line->substr(colon + 1));
  }

  std::optional<std::string> waitForLine(const std::string& needle,
                                         std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    std::optional<std::string> found;
    changed_.wait_for(lock, limit, [&] {
      for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos)
          found = l;
      return found.has_value() || ended_;
    });
    return found;
  }

  // The running child's process id; -1 once it has ended.
  pid_t pid() const { return pid_; }

  std::string lastCode() {
    std::lock_guard lock(mutex_);
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it)
      if (it->find("[Verification] code for") == 0)
        return it->substr(it->find(": ") + 2, 6);
    return {};
  }

  std::string output() {
    std::lock_guard lock(mutex_);
    std::string all;
    for (const auto& l : lines_)
      all += l + "\n";
    return all;
  }

  // Sends SIGTERM and waits up to 10 s (then SIGKILL). Returns the exit status.
  int stop() {
    if (pid_ <= 0)
      return exitStatus_;
    kill(pid_, SIGTERM);
    return waitForExit(std::chrono::seconds(10));
  }

  int waitForExit(std::chrono::seconds limit) {
    if (pid_ <= 0)
      return exitStatus_;
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Everything it wrote is read before the caller looks at the output.
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return ended_; });
    return exitStatus_;
  }

private:
  void readLines(int fd) {
    std::string pending;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) {
      pending.append(buf, static_cast<size_t>(n));
      size_t nl;
      while ((nl = pending.find('\n')) != std::string::npos) {
        std::lock_guard lock(mutex_);
        lines_.push_back(pending.substr(0, nl));
        pending.erase(0, nl + 1);
        changed_.notify_all();
      }
    }
    close(fd);
    std::lock_guard lock(mutex_);
    if (!pending.empty())
      lines_.push_back(pending);
    ended_ = true;
    changed_.notify_all();
  }

  pid_t pid_ = -1;
  int exitStatus_ = -1;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool ended_ = false;
};

} // namespace orv::test
