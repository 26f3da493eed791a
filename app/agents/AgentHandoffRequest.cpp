/*
 * Builds a handoff request stamped with the wall time and time zone, and launches one by encoding
 * configuration and request before handing both texts to the client.
 */
#include "app/agents/AgentHandoffRequest.h"

#include "base/StrictJson.h"
#include "base/TimeZoneName.h"

namespace orv {

AgentCLIRequest AgentHandoffRequest::make(std::string task, std::string title,
                                          std::string transcript, std::string noteText,
                                          const Clock& clock) {
  return {std::move(task),     std::move(title), std::move(transcript),
          std::move(noteText), clock.wallNow(),  TimeZoneName::current()};
}

void AgentHandoffRequest::launch(const TarnwickClient& client, AgentCLIProvider provider,
                                 const AgentCLIConfiguration& configuration,
                                 const AgentCLIRequest& request,
                                 TarnwickClient::TextCompletion done) {
  // Both texts must exist before the client is called, so a failure launches nothing. `done` then
  // runs before `launch` returns, which callers must be ready for.
  Encoded configurationJSON = encodeJson(configuration);
  if (!configurationJSON)
    return done(Outcome<std::string>::failure(*configurationJSON.error));
  Encoded requestJSON = encodeJson(request);
  if (!requestJSON)
    return done(Outcome<std::string>::failure(*requestJSON.error));
  client.launch(provider, std::move(*configurationJSON.text), std::move(*requestJSON.text),
                std::move(done));
}

} // namespace orv
