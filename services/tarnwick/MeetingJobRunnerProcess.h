#pragma once

#include "base/Clock.h"

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orv {

// One child of a meeting job (git or Claude Code), started from an argument list as the leader
// of a process group of its own, with its standard output on a non-blocking pipe and its other
// streams on /dev/null.
class MeetingJobRunnerProcess {
public:
  // Throws MeetingLiveError::helper with the texts below.
  static std::unique_ptr<MeetingJobRunnerProcess>
  launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
         const std::filesystem::path& workingDirectory,
         const std::map<std::string, std::string>& environment);
  ~MeetingJobRunnerProcess();
  MeetingJobRunnerProcess(const MeetingJobRunnerProcess&) = delete;
  MeetingJobRunnerProcess& operator=(const MeetingJobRunnerProcess&) = delete;

  // Stops the whole group: SIGTERM, up to `grace` of `clock` for it to empty, then SIGKILL;
  // then collects the child. Never fails.
  void terminate(const Clock& clock, Duration grace);
  // Collects the child's status without waiting: true once collected. Throws
  // MeetingLiveError::helper(monitorFailedText) when the wait fails.
  bool collect();
  // The exit status once collected; -1 when it did not exit normally.
  int exitStatus() const { return exitStatus_; }

  pid_t pid = -1;
  int output = -1;
  bool reaped = false;

  static constexpr const char* pipeFailedText = "A job output pipe could not be opened.";
  static constexpr const char* configureFailedText = "The job process could not be configured.";
  static constexpr const char* launchFailedText = "The job process could not be launched.";
  static constexpr const char* monitorFailedText = "The job process could not be monitored.";
  static constexpr double pauseSeconds = 0.025;
  // One wait between two polls of a child or its pipes.
  static void pollPause();

private:
  MeetingJobRunnerProcess() = default;
  int exitStatus_ = -1;
};

} // namespace orv
