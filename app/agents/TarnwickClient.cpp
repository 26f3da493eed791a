/*
 * Turns an agent request into one call over the launcher's socket and brings back one outcome.
 * Both paths, prepareProjects directly and launch through call, go through open, which ties a
 * connection to a latch that the reply, the closing or a time-out may settle first. A reply is
 * read into an Outcome by a function chosen per method, and the caller's completion is then posted
 * to the main executor. Preparation adds cancellation, and decodes the drafts in that posted task.
 */
#include "app/agents/TarnwickClient.h"

#include "base/Crypto.h"
#include "base/DomainError.h"
#include "base/MainExecutor.h"
#include "base/StrictJson.h"
#include "base/WorkerPool.h"
#include "common/AgentCLIError.h"
#include "common/AgentProjectPreparationError.h"
#include "platform/ipc/IpcPeerCheck.h"
#include "platform/ipc/IpcSingleCall.h"

#include <atomic>

#ifndef ORV_BUNDLE_ID
#error "ORV_BUNDLE_ID must be defined by the build"
#endif

namespace orv {

namespace {

template <class T> Outcome<T> helperUnavailable() {
  return Outcome<T>::failure(AgentCLIError(AgentCLIError::Kind::helperUnavailable));
}

// Nothing is returned for a reply that is no object, for a missing key or for a value of another
// type, so a malformed reply takes the failure path and does not throw.
std::optional<std::string> textMember(const nlohmann::json& reply, const char* key) {
  if (!reply.is_object())
    return std::nullopt;
  auto it = reply.find(key);
  if (it == reply.end() || !it->is_string())
    return std::nullopt;
  return it->get<std::string>();
}

// A value wins over a text; a reply with neither fails with `fallback`.
Outcome<std::string> outcomeOf(const nlohmann::json& reply, std::optional<std::string> value,
                               const std::string& domain, const std::string& fallback) {
  if (value)
    return Outcome<std::string>::success(std::move(*value));
  // With no value, {"message":"Not found"} fails with "Not found" and {} fails with the fallback;
  // the code is 1 either way.
  return Outcome<std::string>::failure(
      DomainError(domain, 1, textMember(reply, "message").value_or(fallback)));
}

Outcome<std::string> preparationOutcome(const nlohmann::json& reply) {
  std::optional<std::string> data;
  if (auto text = textMember(reply, "data"))
    data = Crypto::fromBase64(*text);
  return outcomeOf(reply, std::move(data), AgentProjectPreparationError::domain,
                   AgentProjectPreparationError::failedText);
}

Outcome<std::string> launchOutcome(const nlohmann::json& reply) {
  return outcomeOf(reply, textMember(reply, "path"), TarnwickClient::launchErrorDomain,
                   TarnwickClient::launchFailedText);
}

Outcome<AgentProjectDrafts> draftsOf(const Outcome<std::string>& data) {
  if (!data.ok())
    return Outcome<AgentProjectDrafts>::failure(data.error());
  auto drafts = decodeJson<AgentProjectDrafts>(data.value());
  if (!drafts)
    return Outcome<AgentProjectDrafts>::failure(*drafts.error);
  return Outcome<AgentProjectDrafts>::success(std::move(*drafts));
}

} // namespace

TarnwickClient::Configuration TarnwickClient::defaultConfiguration() {
  return {ORV_BUNDLE_ID ".Tarnwick", IpcPeerCheck::installFolder() / "tarnwick"};
}

TarnwickClient::TarnwickClient(Configuration configuration, Executor& timers, Executor& main)
    : configuration_(std::move(configuration)), timers_(timers), main_(main) {}

TarnwickClient::TarnwickClient()
    : TarnwickClient(defaultConfiguration(), WorkerPool::shared(), MainExecutor::shared()) {}

std::shared_ptr<ReplyLatch<std::string>>
TarnwickClient::open(const std::string& method, nlohmann::json args,
                     std::function<Outcome<std::string>(const nlohmann::json&)> outcomeOf,
                     typename ReplyLatch<std::string>::Continuation continuation) const {
  auto call = IpcSingleCall::make();
  // The latch is made before the call starts, since the call's callbacks settle it, and its closer
  // holds the call so that settling by time-out or cancellation also closes the connection.
  auto latch = ReplyLatch<std::string>::make(std::move(continuation), [call] { call->close(); });
  call->start({configuration_.serviceName, configuration_.executable,
               IpcPeerCheck::besideSelf({"tarnwick"})},
              method, std::move(args),
              {[latch] { return latch->isResolved(); },
               [latch, outcomeOf = std::move(outcomeOf)](const nlohmann::json& reply) {
                 latch->resolve(outcomeOf(reply));
               },
               [latch] { latch->resolve(helperUnavailable<std::string>()); }});
  return latch;
}

void TarnwickClient::prepareProjects(const AgentCLIConfiguration& configuration,
                                     const AgentCLIRequest& request, CancellationToken cancellation,
                                     DraftsCompletion done) const {
  auto deliver = [this, done](Outcome<AgentProjectDrafts> outcome) {
    main_.post([done, outcome] { done(outcome); });
  };
  Encoded configurationJSON = encodeJson(configuration);
  Encoded requestJSON = encodeJson(request);
  // If both fail to encode, the configuration's error is the one reported. This and the next early
  // exit still deliver through main_, as a real reply does.
  if (!configurationJSON || !requestJSON)
    return deliver(Outcome<AgentProjectDrafts>::failure(
        configurationJSON ? *requestJSON.error : *configurationJSON.error));
  // A task cancelled before the call starts opens no connection.
  if (cancellation.isCancelled())
    return deliver(Outcome<AgentProjectDrafts>::failure(CancellationError()));

  // The handler's number exists only after open has returned, yet the reply may already be in by
  // then; hence a shared atomic that starts at 0 and is filled in later.
  auto registration = std::make_shared<std::atomic<CancellationToken::Registration>>(0);
  nlohmann::json args = {{"configuration", Crypto::base64(*configurationJSON.text)},
                         {"request", Crypto::base64(*requestJSON.text)}};
  // Capturing the executor and not this lets the reply arrive after the client is gone.
  Executor* main = &main_;
  auto resume = [main, cancellation, registration, done](Outcome<std::string> data) {
    main->post([cancellation, registration, done, data] {
      cancellation.removeHandler(registration->load());
      // Cancelled meanwhile: drafts that came in the same moment are dropped.
      if (cancellation.isCancelled())
        return done(Outcome<AgentProjectDrafts>::failure(CancellationError()));
      done(draftsOf(data));
    });
  };
  auto latch = open("prepareProjects", std::move(args), preparationOutcome, std::move(resume));
  registration->store(cancellation.onCancel(
      [latch] { latch->resolve(Outcome<std::string>::failure(CancellationError())); }));
  // If the latch was settled that early, resume may have read 0 in place of the handler's number,
  // so the handler is removed here. It holds the latch, and would otherwise stay with the token.
  if (latch->isResolved()) // decided before the handler was in place
    cancellation.removeHandler(registration->load());
  // The time-out loses to whatever settled the latch earlier: a reply after 20 s stands, one after
  // 271 s comes too late.
  latch->resolveAfter(timers_, seconds(preparationTimeoutSeconds),
                      Outcome<std::string>::failure(AgentProjectPreparationError::make(
                          AgentProjectPreparationError::timedOutText)));
}

void TarnwickClient::launch(AgentCLIProvider provider, std::string configuration,
                            std::string request, TextCompletion done) const {
  call({"launch",
        {{"provider", std::string(rawValue(provider))},
         {"configuration", Crypto::base64(configuration)},
         {"request", Crypto::base64(request)}},
        launchOutcome},
       std::move(done));
}

// A reply after 31 s is dropped, as the time-out at 30 s has already settled the latch with
// helperUnavailable.
void TarnwickClient::call(Call body, TextCompletion done) const {
  Executor* main = &main_;
  auto latch = open(body.method, std::move(body.args), std::move(body.outcomeOf),
                    [main, done = std::move(done)](Outcome<std::string> outcome) {
                      main->post([done, outcome] { done(outcome); });
                    });
  latch->resolveAfter(timers_, seconds(callTimeoutSeconds), helperUnavailable<std::string>());
}

} // namespace orv
