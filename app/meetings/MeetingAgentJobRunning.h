#pragma once

#include "base/Outcome.h"
#include "common/MeetingAgentJob.h"

#include <functional>
#include <string>

namespace orv {

// Runs coding-agent jobs for approved review cards through the agent launcher.
class MeetingAgentJobRunning {
public:
  using JobCompletion = std::function<void(Outcome<MeetingAgentJob>)>;
  virtual ~MeetingAgentJobRunning() = default;
  // `request`: the launcher's job request, already in meeting JSON.
  virtual void startJob(std::string request, JobCompletion done) = 0;
  virtual void jobStatus(const std::string& jobID, JobCompletion done) = 0;
  virtual void cancelJob(const std::string& jobID, JobCompletion done) = 0;
};

} // namespace orv
