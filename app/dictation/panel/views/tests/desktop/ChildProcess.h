/*
 * Starts a program with its standard input and output on pipes and looks for whole lines in what
 * it has written so far. The constructor forks, the caller polls printed() while doing its own
 * waiting, and the destructor ends and reaps the child.
 */
#pragma once

#include "base/tests/BuildFolder.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orv::test {

// A child process whose standard output is read line by line without blocking.
class ChildProcess {
public:
  explicit ChildProcess(std::vector<std::string> argv) {
    int out[2], in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0)
      return;
    // These pointers refer into argv's strings, and execvp needs the null at the end.
    std::vector<char*> args;
    for (auto& a : argv)
      args.push_back(a.data());
    args.push_back(nullptr);
    pid = ::fork();
    // The child closes its copies of the parent's ends; holding in[1] itself, it would never see
    // its input close.
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      ::close(out[0]);
      ::close(in[1]);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    output = out[0];
    input = in[1];
    ::fcntl(output, F_SETFL, O_NONBLOCK);
  }
  ~ChildProcess() {
    ::close(output);
    ::close(input);
    // With pid still -1, kill would signal every process it may.
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // A line once seen stays in `lines`, so later calls still find it; a repeat cannot be told
  // apart.
  bool printed(const std::string& line) {
    char buffer[512];
    ssize_t n;
    while ((n = ::read(output, buffer, sizeof buffer)) > 0)
      pending.append(buffer, size_t(n));
    // "text:a\ntext:b" yields "text:a" and leaves "text:b" pending until its newline arrives.
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      lines.push_back(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  pid_t pid = -1;
  int output = -1, input = -1;
  std::string pending;
  std::vector<std::string> lines;
};

// The field window of the desktop tests, showing `text` (and titled `title`).
inline std::vector<std::string> fieldWindow(const std::string& text,
                                            const std::string& title = "Orvindle field window",
                                            const std::string& button = "") {
  std::vector<std::string> args{
      (testing::buildFolder() / "app/dictation/panel/views/orv_field_window").string(), text,
      title};
  // The window shows a button whenever a third argument exists, so an empty label is left out.
  if (!button.empty())
    args.push_back(button);
  return args;
}

} // namespace orv::test
