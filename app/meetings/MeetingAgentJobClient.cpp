#include "app/meetings/MeetingAgentJobClient.h"

#include "base/Crypto.h"
#include "base/WorkerPool.h"
#include "common/MeetingJSONDecoder.h"
#include "common/MeetingLiveError.h"
#include "platform/ipc/IpcClient.h"
#include "platform/ipc/IpcPeerCheck.h"

#include <mutex>
#include <thread>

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

// The call's connection, once there is one; closing it first makes a later one close at once.
class ConnectionSlot {
public:
  bool adopt(const std::shared_ptr<IpcClient>& client) {
    {
      std::lock_guard lock(mutex_);
      if (!closed_) {
        client_ = client;
        return true;
      }
    }
    client->invalidate();
    return false;
  }
  void close() {
    std::shared_ptr<IpcClient> client;
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      client = std::move(client_);
    }
    if (client)
      client->invalidate();
  }

private:
  std::mutex mutex_;
  bool closed_ = false;
  std::shared_ptr<IpcClient> client_;
};

} // namespace

std::string_view MeetingAgentJobClient::operationName(Operation operation) {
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
  return {ORV_BUNDLE_ID ".Tarnwick", IpcPeerCheck::installFolder() / "tarnwick"};
}

MeetingAgentJobClient::MeetingAgentJobClient(Configuration configuration, Executor& timers)
    : configuration_(std::move(configuration)), timers_(timers) {}

MeetingAgentJobClient::MeetingAgentJobClient()
    : MeetingAgentJobClient(defaultConfiguration(), WorkerPool::shared()) {}

void MeetingAgentJobClient::raw(std::string_view operation, std::string payload,
                                double timeoutSeconds, Completion done) const {
  auto slot = std::make_shared<ConnectionSlot>();
  auto latch = MeetingHelperReplyState::make(std::move(done), [slot] { slot->close(); });
  latch->resolveAfter(timers_, seconds(timeoutSeconds), unavailable());

  IpcClient::Service service{configuration_.serviceName, configuration_.executable,
                             IpcPeerCheck::besideSelf({"tarnwick"})};
  nlohmann::json args = {{"operation", std::string(operation)},
                         {"payload", Crypto::base64(payload)}};
  // Connecting may start the launcher and wait for it, so it has a thread of its own.
  std::thread([latch, slot, service = std::move(service), args = std::move(args)] {
    auto connected = IpcClient::connect(
        service, [latch] { return latch->isResolved(); },
        [latch] { latch->resolve(unavailable()); });
    if (!connected.client) {
      latch->resolve(unavailable());
      return;
    }
    if (!slot->adopt(connected.client))
      return; // already decided
    bool sent = connected.client->call("meetingCall", args, [latch](const nlohmann::json& reply) {
      latch->resolve(outcomeOf(reply));
    });
    if (!sent)
      latch->resolve(unavailable());
  }).detach();
}

void MeetingAgentJobClient::jobCall(Operation operation, std::string payload,
                                    JobCompletion done) const {
  raw(operationName(operation), std::move(payload), jobTimeoutSeconds,
      [done = std::move(done)](Outcome<std::string> reply) {
        if (!reply.ok())
          return done(Outcome<MeetingAgentJob>::failure(reply.error()));
        auto job = meetingJSONDecoder().decode<MeetingAgentJob>(reply.value());
        if (!job)
          return done(Outcome<MeetingAgentJob>::failure(*job.error));
        done(Outcome<MeetingAgentJob>::success(std::move(*job)));
      });
}

void MeetingAgentJobClient::startJob(std::string request, JobCompletion done) {
  jobCall(Operation::jobStart, std::move(request), std::move(done));
}

void MeetingAgentJobClient::jobStatus(const std::string& jobID, JobCompletion done) {
  jobCall(Operation::jobStatus, MeetingJSONEncoder::text({{"jobID", jobID}}), std::move(done));
}

void MeetingAgentJobClient::cancelJob(const std::string& jobID, JobCompletion done) {
  jobCall(Operation::jobCancel, MeetingJSONEncoder::text({{"jobID", jobID}}), std::move(done));
}

} // namespace orv
