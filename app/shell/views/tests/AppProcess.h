#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orv::testing {

// The application started as a child process with a throwaway HOME and XDG folders of its own
// and no session bus; its standard output is read through a pipe. By default it runs under
// offscreen Qt with no X display; `environment` adds or replaces variables.
class AppProcess {
public:
  AppProcess(const std::filesystem::path& home, std::vector<std::string> arguments = {},
             std::map<std::string, std::string> environment = {});
  ~AppProcess();
  AppProcess(const AppProcess&) = delete;
  AppProcess& operator=(const AppProcess&) = delete;

  // Reads until `text` appears or the output ends; false after `limit`.
  bool readUntil(const std::string& text, std::chrono::milliseconds limit);
  // Reads to the end of the output and waits for the exit; the exit status, or -1 when the
  // process was killed after `limit` or ended by a signal.
  int finish(std::chrono::milliseconds limit);
  // Kills the process if it still runs and waits for it.
  void stop();

  pid_t pid = -1;
  std::string output;

private:
  bool readSome(std::chrono::steady_clock::time_point end);
  int out_ = -1;
};

} // namespace orv::testing
