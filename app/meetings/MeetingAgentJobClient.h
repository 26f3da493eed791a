#pragma once

#include "app/meetings/MeetingAgentJobRunning.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "base/ReplyLatch.h"
#include "common/MeetingJSONEncoder.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace orv {

// Waits for the one outcome of a meeting call: the reply, the connection closing, or the
// time-out. Its closer closes the call's connection.
using MeetingHelperReplyState = ReplyLatch<std::string>;

// The application's client of the agent launcher's meeting calls: one connection per call to
// the launcher's socket (started beside the application when nothing listens), method
// "meetingCall" with {"operation", "payload": Base64}, and exactly one outcome per call:
// the reply's data; MeetingLiveError::helper with the reply's message, or "The helper did not
// answer." when it has neither; MeetingLiveError::helperUnavailable when the connection closes,
// the launcher is missing or refused, or the time-out passes first.
class MeetingAgentJobClient final : public MeetingAgentJobRunning {
public:
  enum class Operation { calendarEvents, reposCatalogue, jobStart, jobStatus, jobCancel };
  static std::string_view operationName(Operation operation);

  struct Configuration {
    std::string serviceName;          // the bundle identifier and ".Tarnwick"
    std::filesystem::path executable; // "tarnwick" beside the running executable
  };
  static Configuration defaultConfiguration();

  using Completion = std::function<void(Outcome<std::string>)>;

  // Time-outs run on `timers`; outcomes are delivered on whichever thread decided them.
  MeetingAgentJobClient(Configuration configuration, Executor& timers);
  MeetingAgentJobClient();

  void raw(std::string_view operation, std::string payload, double timeoutSeconds,
           Completion done) const;
  // Encodes `payload` with the meeting encoder first; an encoding failure is thrown here,
  // before any connection is made.
  template <class Payload>
  void call(Operation operation, const Payload& payload, double timeoutSeconds,
            Completion done) const {
    Encoded encoded = meetingJSONEncoder().encode(payload);
    if (!encoded)
      throw *encoded.error;
    raw(operationName(operation), std::move(*encoded.text), timeoutSeconds, std::move(done));
  }

  void startJob(std::string request, JobCompletion done) override;
  void jobStatus(const std::string& jobID, JobCompletion done) override;
  void cancelJob(const std::string& jobID, JobCompletion done) override;

  static constexpr double jobTimeoutSeconds = 30;
  static constexpr const char* silentHelperText = "The helper did not answer.";

private:
  void jobCall(Operation operation, std::string payload, JobCompletion done) const;

  Configuration configuration_;
  Executor& timers_;
};

} // namespace orv
