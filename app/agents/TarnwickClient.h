#pragma once

#include "base/CancellationToken.h"
#include "base/Executor.h"
#include "base/Outcome.h"
#include "base/ReplyLatch.h"
#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIProvider.h"
#include "common/AgentCLIRequest.h"
#include "common/AgentProjectDrafts.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>

namespace orv {

// The latch of a text-returning call (a launch): the reply, the connection closing, or the
// time-out, whichever comes first; its closer closes the call's connection.
using AgentCLIReplyState = ReplyLatch<std::string>;
// The latch of a preparation: as above, plus the calling task's cancellation. A cancellation
// that comes before the connection is made leaves the connection unmade.
using AgentPreparationReplyState = ReplyLatch<std::string>;

// The application's client of the agent launcher for the agent views: one connection per call
// to the launcher's socket (the launcher is started beside the application when nothing
// listens), and exactly one outcome per call, delivered on the main executor.
//   prepareProjects: the drafts; DomainError "AgentProjectPreparation" 1 with the launcher's text
//     ("Project preparation failed." without one, "Project preparation timed out." after 270 s);
//     CancellationError when the calling task is cancelled (the connection is closed, which ends
//     the launcher's preparation); AgentCLIError::helperUnavailable when the launcher cannot be
//     reached or the connection closes first.
//   launch: the handoff folder's path; DomainError "Tarnwick" 1 with the launcher's text ("The
//     agent could not be opened." without one); helperUnavailable as above and after 30 s.
// A reply that carries a value counts as success even when it carries a text too.
class TarnwickClient {
public:
  struct Configuration {
    std::string serviceName;          // the bundle identifier and ".Tarnwick"
    std::filesystem::path executable; // "tarnwick" beside the running executable
  };
  static Configuration defaultConfiguration();

  using DraftsCompletion = std::function<void(Outcome<AgentProjectDrafts>)>;
  using TextCompletion = std::function<void(Outcome<std::string>)>;
  // One text-returning call: its method, arguments and how its reply reads.
  struct Call {
    std::string method;
    nlohmann::json args;
    std::function<Outcome<std::string>(const nlohmann::json& reply)> outcomeOf;
  };

  // Time-outs run on `timers`; outcomes are posted to `main`.
  TarnwickClient(Configuration configuration, Executor& timers, Executor& main);
  TarnwickClient();

  void prepareProjects(const AgentCLIConfiguration& configuration, const AgentCLIRequest& request,
                       CancellationToken cancellation, DraftsCompletion done) const;
  // `configuration` and `request` are the callers' plain JSON documents.
  void launch(AgentCLIProvider provider, std::string configuration, std::string request,
              TextCompletion done) const;
  // Opens the connection, sends `body` and waits 30 s at most for its text.
  void call(Call body, TextCompletion done) const;

  static constexpr double preparationTimeoutSeconds = 270;
  static constexpr double callTimeoutSeconds = 30;
  static constexpr const char* launchErrorDomain = "Tarnwick";
  static constexpr const char* launchFailedText = "The agent could not be opened.";

private:
  std::shared_ptr<ReplyLatch<std::string>>
  open(const std::string& method, nlohmann::json args,
       std::function<Outcome<std::string>(const nlohmann::json&)> outcomeOf,
       typename ReplyLatch<std::string>::Continuation continuation) const;

  Configuration configuration_;
  Executor& timers_;
  Executor& main_;
};

} // namespace orv
