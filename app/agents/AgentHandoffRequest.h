#pragma once

#include "app/agents/TarnwickClient.h"
#include "base/Clock.h"
#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIProvider.h"
#include "common/AgentCLIRequest.h"

#include <string>

namespace orv {

// The request a pane sends with a handoff, and the launch of one.
struct AgentHandoffRequest {
  // A request made now (`clock`'s wall time) in the current time zone; texts go as given.
  static AgentCLIRequest make(std::string task, std::string title, std::string transcript,
                              std::string noteText, const Clock& clock);
  // Encodes the configuration, then the request, as plain JSON and launches them; an encoding
  // failure is the outcome, delivered at once.
  static void launch(const TarnwickClient& client, AgentCLIProvider provider,
                     const AgentCLIConfiguration& configuration, const AgentCLIRequest& request,
                     TarnwickClient::TextCompletion done);
};

} // namespace orv
