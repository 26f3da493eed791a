#pragma once

#include "base/UniqueFd.h"

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// A child process started directly from an argument list (never through a shell). Its process
// id is signalled only until the child has been reaped, so a late signal never reaches a
// process that took over the id.
class ChildProcess {
public:
  // Where one of the child's standard streams goes.
  struct Stream {
    enum class Kind { inherit, null, pipe, file };
    Kind kind = Kind::inherit; // pipe: for the output; an error stream "pipe" shares it
    int fd = -1;               // file: a descriptor of ours, duplicated into the child
    static Stream inherited() { return {Kind::inherit, -1}; }
    static Stream nullDevice() { return {Kind::null, -1}; }
    static Stream piped() { return {Kind::pipe, -1}; }
    static Stream toFile(int fd) { return {Kind::file, fd}; }
  };

  struct Options {
    std::filesystem::path program; // absolute
    std::vector<std::string> arguments;
    // "NAME=value" entries; none: this process's own environment.
    std::optional<std::vector<std::string>> environment;
    std::optional<std::filesystem::path> workingDirectory;
    Stream input = Stream::inherited();
    Stream output = Stream::inherited();
    Stream error = Stream::inherited();
  };

  // Starts the child; throws std::system_error when it cannot be started.
  static std::shared_ptr<ChildProcess> start(const Options& options);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The read end of the standard-output pipe (invalid unless the output was piped).
  UniqueFd& output() { return output_; }

  // False once the child has ended (it is reaped then).
  bool running();
  // Blocks until the child has ended, then reaps it.
  void wait();
  // The exit status once the child has ended normally; -1 otherwise.
  int exitCode();
  // Sends `signal` while the child has not been reaped; false otherwise.
  bool signal(int signal);

  // This process's environment as "NAME=value" entries.
  static std::vector<std::string> currentEnvironment();
  // The same as a map from name to value (an entry without "=" is left out).
  static std::map<std::string, std::string> currentEnvironmentMap();
  // "NAME=value" entries of a map, in the map's order.
  static std::vector<std::string> environmentEntries(const std::map<std::string, std::string>& map);

private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  bool reapIfEnded(int flags);

  pid_t pid_;
  UniqueFd output_;
  std::mutex mutex_;
  bool reaped_ = false;
  int status_ = -1;
};

} // namespace orv
