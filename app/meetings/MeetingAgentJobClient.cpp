/*
 * Sends meeting requests to the launcher process and turns its replies into outcomes. The job
 * methods build a JSON payload and go through jobCall, which uses raw for the exchange and then
 * decodes the returned bytes into a MeetingAgentJob. In raw, a reply, a closed connection and a
 * timer compete to resolve one shared latch. Errors therefore come from two stages, the exchange
 * and the decoding, and both reach the same callback.
 */
#include "app/meetings/MeetingAgentJobClient.h"

#include "base/Crypto.h"
#include "base/WorkerPool.h"
#include "common/MeetingJSONDecoder.h"
#include "common/MeetingLiveError.h"
#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/ipc/IpcSingleCall.h"

#ifndef ORV_BUNDLE_ID
#error "ORV_BUNDLE_ID must be defined by the build"
#endif

namespace orv {

namespace {

Outcome<std::string> unavailable() {
  return Outcome<std::string>::failure(MeetingLiveError::helperUnavailable());
}

// Data wins over a message; neither is a helper that did not answer.
Outcome<std::string> outcomeOf(const nlohmann::json& reply) {
  if (reply.is_object()) {
    auto data = reply.find("data");
    // Data that is not a string or not valid Base64 does not end the search; the message is tried
    // next. For example, "e30=" succeeds with the two bytes {}, while a numeric data beside the
    // message "busy" fails with "busy".
    if (data != reply.end() && data->is_string())
      if (auto bytes = Crypto::fromBase64(data->get<std::string>()))
        return Outcome<std::string>::success(std::move(*bytes));
    auto message = reply.find("message");
    if (message != reply.end() && message->is_string())
      return Outcome<std::string>::failure(MeetingLiveError::helper(message->get<std::string>()));
  }
  return Outcome<std::string>::failure(
      MeetingLiveError::helper(MeetingAgentJobClient::silentHelperText));
}

} // namespace

std::string_view MeetingAgentJobClient::operationName(Operation operation) {
  // There is no default case, so a compiler can warn when a new operation has no name. The names
  // are sent to the launcher as they stand, and both sides have to agree on them.
  switch (operation) {
  case Operation::calendarEvents:
    return "calendar.events";
  case Operation::reposCatalogue:
    return "repos.catalogue";
  case Operation::jobStart:
    return "job.start";
  case Operation::jobStatus:
    return "job.status";
  case Operation::jobCancel:
    return "job.cancel";
  }
  return {};
}

MeetingAgentJobClient::Configuration MeetingAgentJobClient::defaultConfiguration() {
  // The suffix is joined to the bundle identifier at compile time, so ORV_BUNDLE_ID has to be a
  // string literal.
  return {ORV_BUNDLE_ID ".Tarnwick", IpcPeerCheck::installFolder() / "tarnwick"};
}

// The executor is kept by reference and has to outlive this client.
MeetingAgentJobClient::MeetingAgentJobClient(Configuration configuration, Executor& timers)
    : configuration_(std::move(configuration)), timers_(timers) {}

MeetingAgentJobClient::MeetingAgentJobClient()
    : MeetingAgentJobClient(defaultConfiguration(), WorkerPool::shared()) {}

void MeetingAgentJobClient::raw(std::string_view operation, std::string payload,
                                double timeoutSeconds, Completion done) const {
  auto call = IpcSingleCall::make();
  auto latch = MeetingHelperReplyState::make(std::move(done), [call] { call->close(); });
  // The timer is set before the call starts, so the time spent connecting counts towards the limit
  // too.
  latch->resolveAfter(timers_, seconds(timeoutSeconds), unavailable());

  IpcClient::Service service{configuration_.serviceName, configuration_.executable,
                             IpcPeerCheck::besideSelf({"tarnwick"})};
  // Base64 lets the payload hold any bytes, which a JSON string could not carry directly.
  nlohmann::json args = {{"operation", std::string(operation)},
                         {"payload", Crypto::base64(payload)}};
  call->start(std::move(service), "meetingCall", std::move(args),
              {[latch] { return latch->isResolved(); },
               [latch](const nlohmann::json& reply) { latch->resolve(outcomeOf(reply)); },
               [latch] { latch->resolve(unavailable()); }});
}

void MeetingAgentJobClient::jobCall(Operation operation, std::string payload,
                                    JobCompletion done) const {
  raw(operationName(operation), std::move(payload), jobTimeoutSeconds,
      [done = std::move(done)](Outcome<std::string> reply) {
        if (!reply.ok())
          return done(Outcome<MeetingAgentJob>::failure(reply.error()));
        auto job = meetingJSONDecoder().decode<MeetingAgentJob>(reply.value());
        // The launcher did answer here, but not with a readable job, so the caller gets the
        // decoder's error instead of a helper error.
        if (!job)
          return done(Outcome<MeetingAgentJob>::failure(*job.error));
        done(Outcome<MeetingAgentJob>::success(std::move(*job)));
      });
}

void MeetingAgentJobClient::startJob(std::string request, JobCompletion done) {
  // The request is already JSON and is not encoded again. A time-out sends no job.cancel, so a
  // failed start does not prove that the job never began.
  jobCall(Operation::jobStart, std::move(request), std::move(done));
}

void MeetingAgentJobClient::jobStatus(const std::string& jobID, JobCompletion done) {
  // The launcher expects an object even for a single value, so the identifier is wrapped under the
  // key jobID.
  jobCall(Operation::jobStatus, MeetingJSONEncoder::text({{"jobID", jobID}}), std::move(done));
}

void MeetingAgentJobClient::cancelJob(const std::string& jobID, JobCompletion done) {
  // The answer is decoded as a job, just as for a status request.
  jobCall(Operation::jobCancel, MeetingJSONEncoder::text({{"jobID", jobID}}), std::move(done));
}

} // namespace orv
