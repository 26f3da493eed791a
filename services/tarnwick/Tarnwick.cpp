#include "services/tarnwick/Tarnwick.h"

#include "base/MainExecutor.h"
#include "base/StrictJson.h"
#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIError.h"
#include "common/AgentCLIProvider.h"
#include "common/AgentCLIRequest.h"
#include "common/MeetingLiveError.h"
#include "services/tarnwick/AgentExecutable.h"
#include "services/tarnwick/TerminalHandoff.h"

#include <array>
#include <exception>

namespace orv {

namespace {

constexpr std::array<std::string_view, 5> meetingOperations = {
    "calendar.events", "repos.catalogue", "job.start", "job.status", "job.cancel"};

std::string textOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "The agent could not be opened.";
  }
}

} // namespace

Tarnwick::Tarnwick(std::function<std::filesystem::path()> handoffRoot)
    : handoffRoot_(std::move(handoffRoot)) {}

Tarnwick::Tarnwick() : Tarnwick(&TerminalHandoff::handoffRoot) {}

void Tarnwick::prepareProjects(const std::string& configuration, const std::string& request,
                               DataCompletion reply) {
  if (configuration.size() >= configurationLimit || request.size() >= requestLimit)
    return reply({std::nullopt, prepareTooLargeText});
  reply({std::nullopt, preparationMissingText});
}

void Tarnwick::cancelPreparation() {
  // No preparation runs on this connection yet.
}

void Tarnwick::locate(const std::string& providerText, const std::string& configurationData,
                      PathCompletion reply) {
  if (configurationData.size() >= configurationLimit)
    return reply(std::nullopt);
  auto provider = agentCLIProvider(providerText);
  if (!provider)
    return reply(std::nullopt);
  auto configuration = decodeJson<AgentCLIConfiguration>(configurationData);
  if (!configuration)
    return reply(std::nullopt);
  auto executable =
      resolveAgentExecutable(*provider, *configuration, currentAgentSearchDirectories());
  reply(executable ? std::optional<std::string>(executable->string()) : std::nullopt);
}

void Tarnwick::launch(const std::string& providerText, const std::string& configurationData,
                      const std::string& requestData, LaunchCompletion reply) {
  auto refuse = [&](std::string text) { reply({std::nullopt, std::move(text)}); };
  if (configurationData.size() >= configurationLimit || requestData.size() >= requestLimit)
    return refuse(launchTooLargeText);
  auto provider = agentCLIProvider(providerText);
  if (!provider)
    return refuse(AgentCLIError(AgentCLIError::Kind::invalidArguments).description());
  auto configuration = decodeJson<AgentCLIConfiguration>(configurationData);
  if (!configuration)
    return refuse(configuration.error->description());
  auto request = decodeJson<AgentCLIRequest>(requestData);
  if (!request)
    return refuse(request.error->description());

  std::filesystem::path script;
  try {
    script =
        TerminalHandoff::prepareHandoffFolder(*provider, *configuration, *request, handoffRoot_());
  } catch (...) {
    return refuse(textOf(std::current_exception()));
  }
  // The terminal is started from the main queue, as every window of ours is.
  MainExecutor::shared().post([script, reply = std::move(reply)] {
    try {
      TerminalHandoff::openInTerminal(script);
    } catch (...) {
      return reply({std::nullopt, textOf(std::current_exception())});
    }
    reply({script.parent_path().string(), std::nullopt});
  });
}

void Tarnwick::meetingCall(const std::string& operation, const std::string& payload,
                           DataCompletion reply) {
  bool known = std::find(meetingOperations.begin(), meetingOperations.end(), operation) !=
               meetingOperations.end();
  if (payload.size() >= requestLimit || !known)
    return reply({std::nullopt, unknownMeetingRequestText});
  reply({std::nullopt,
         MeetingLiveError::notImplemented("The meeting call \"" + operation + "\"").description()});
}

} // namespace orv
