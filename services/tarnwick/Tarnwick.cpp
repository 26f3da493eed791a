/*
 * Checks the size of the incoming data before decoding it, does the work and passes a result or a
 * text to the call's completion. Preparations and meeting calls run on detached threads, opening a
 * terminal is posted to the main executor, and locating a program is answered before the method
 * returns. The threads capture copies or a shared pointer but not `this`, so they can finish after
 * the object is gone. Preparing and cancelling meet in the one runner that the object shares with
 * its preparation threads.
 */
#include "services/tarnwick/Tarnwick.h"

#include "base/CancellationToken.h"
#include "base/DomainError.h"
#include "base/MainExecutor.h"
#include "base/StrictJson.h"
#include "common/AgentCLIConfiguration.h"
#include "common/AgentCLIError.h"
#include "common/AgentCLIProvider.h"
#include "common/AgentCLIRequest.h"
#include "common/MeetingCalendarFetchRequest.h"
#include "common/MeetingJSONDecoder.h"
#include "common/MeetingJSONEncoder.h"
#include "common/MeetingLiveError.h"
#include "common/MeetingRepoCatalogueRequest.h"
#include "services/tarnwick/AgentExecutable.h"
#include "services/tarnwick/MeetingCalendarFetcher.h"
#include "services/tarnwick/MeetingJobIDRequest.h"
#include "services/tarnwick/MeetingJobRunner.h"
#include "services/tarnwick/MeetingRepoCatalogue.h"
#include "services/tarnwick/TerminalHandoff.h"

#include <array>
#include <exception>
#include <thread>

namespace orv {

namespace {

// Keep in step with the branches of `routeMeetingCall`: a name only there is refused by
// `meetingCall` before it is routed, and a name only here ends in the router's final throw.
constexpr std::array<std::string_view, 5> meetingOperations = {
    "calendar.events", "repos.catalogue", "job.start", "job.status", "job.cancel"};

// Rethrowing is the way to reach the exception behind the pointer; one not derived from
// std::exception has no text of its own and gets the fixed one.
std::string textOf(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "The agent could not be opened.";
  }
}

// The payload as `T`; a decoding failure carries the decoder's description.
template <class T> T decoded(const std::string& payload) {
  auto value = meetingJSONDecoder().decode<T>(payload);
  if (!value)
    throw *value.error;
  return std::move(*value);
}

// Failures are thrown, as in `decoded`, so the router can stay one expression per operation and
// `meetingCall` turns them into reply texts.
template <class T> std::string encoded(const T& value) {
  Encoded text = meetingJSONEncoder().encode(value);
  if (!text)
    throw *text.error;
  return std::move(*text.text);
}

} // namespace

Tarnwick::Tarnwick(std::function<std::filesystem::path()> handoffRoot)
    : handoffRoot_(std::move(handoffRoot)) {}

Tarnwick::Tarnwick() : Tarnwick(&TerminalHandoff::handoffRoot) {}

void Tarnwick::prepareProjects(const std::string& configurationData, const std::string& requestData,
                               DataCompletion reply) {
  // The limits are exclusive: a configuration of 63999 bytes passes and one of 64000 is refused.
  if (configurationData.size() >= configurationLimit || requestData.size() >= requestLimit)
    return reply({std::nullopt, prepareTooLargeText});
  auto configuration = decodeJson<AgentCLIConfiguration>(configurationData);
  // With an unreadable configuration the request is not decoded but left empty, and the test below
  // answers both cases with one text.
  auto request =
      configuration ? decodeJson<AgentCLIRequest>(requestData) : Decoded<AgentCLIRequest>{};
  if (!configuration || !request)
    return reply({std::nullopt, unreadablePreparationText});
  // The run blocks its own thread for minutes; the connection stays free for a cancel.
  std::thread([runner = preparation_, configuration = std::move(*configuration),
               request = std::move(*request), reply = std::move(reply)] {
    // Declared outside the try so that encoding can follow it; every failed preparation has
    // returned by then, so it holds a value below.
    std::optional<AgentProjectDrafts> drafts;
    try {
      drafts = runner->prepare(configuration, request,
                               AgentProjectPreparationRunner::serviceTimeoutSeconds);
    } catch (...) {
      // Catches every type, because an exception that leaves a thread's function ends the whole
      // process.
      return reply({std::nullopt, preparationReplyText(std::current_exception())});
    }
    Encoded data = encodeJson(*drafts);
    if (!data)
      return reply({std::nullopt, data.error->description()});
    reply({std::move(*data.text), std::nullopt});
  }).detach();
}

// Errors with a `description()` are answered here; any other type falls through the empty last
// handler to `textOf`.
std::string Tarnwick::preparationReplyText(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const CancellationError&) {
    return AgentProjectPreparationRunner::cancelledReplyText;
  } catch (const AgentCLIError& e) {
    return e.description();
  } catch (const DomainError& e) {
    return e.description();
  } catch (const DecodeError& e) {
    return e.description();
  } catch (...) {
  }
  return textOf(error);
}

// Sends nothing itself: a preparation that ends in CancellationError answers its own call, with
// the runner's cancelled text.
void Tarnwick::cancelPreparation() {
  preparation_->cancel();
}

// Every failure gives the same empty reply, so the caller cannot tell an oversized or unreadable
// configuration from a program that was not found.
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
  // Holds `reply` by reference, so it may be used only until `reply` is moved into the posted
  // closure below; all refusals come before that.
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
    // The folder is prepared on the calling thread, so a failure here is answered at once and
    // nothing is posted.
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
    // The reply names the folder that holds the script, not the script: "/a/b/run" would give
    // "/a/b".
    reply({script.parent_path().string(), std::nullopt});
  });
}

void Tarnwick::meetingCall(const std::string& operation, const std::string& payload,
                           DataCompletion reply) {
  bool known = std::find(meetingOperations.begin(), meetingOperations.end(), operation) !=
               meetingOperations.end();
  if (payload.size() >= requestLimit || !known)
    return reply({std::nullopt, unknownMeetingRequestText});
  // Calls of every kind run side by side; each blocks only its own thread.
  std::thread([operation, payload, reply = std::move(reply)] {
    // Decoding, the work and encoding all happen inside this try, so a failure in any of them
    // becomes a reply text. The last handler also keeps unexpected types from leaving the thread.
    try {
      reply({routeMeetingCall(operation, payload), std::nullopt});
    } catch (const MeetingLiveError& e) {
      reply({std::nullopt, e.description()});
    } catch (const DecodeError& e) {
      reply({std::nullopt, e.description()});
    } catch (const EncodeError& e) {
      reply({std::nullopt, e.description()});
    } catch (...) {
      reply({std::nullopt, textOf(std::current_exception())});
    }
  }).detach();
}

// Static, so the thread that runs it needs no live connection object. The calendar and catalogue
// calls return before the job runner is touched.
std::string Tarnwick::routeMeetingCall(const std::string& operation, const std::string& payload) {
  if (operation == "calendar.events")
    return encoded(MeetingCalendarFetcher::fetch(decoded<MeetingCalendarFetchRequest>(payload)));
  if (operation == "repos.catalogue")
    return encoded(MeetingRepoCatalogue::catalogue(decoded<MeetingRepoCatalogueRequest>(payload)));
  // The runner comes first: the first job call opens the journal even when its payload is bad.
  auto& runner = MeetingJobRunner::shared();
  if (operation == "job.start")
    return encoded(runner.start(decoded<MeetingAgentJobRequest>(payload)));
  if (operation == "job.status")
    return encoded(runner.status(decoded<MeetingJobIDRequest>(payload).jobID));
  if (operation == "job.cancel")
    return encoded(runner.cancel(decoded<MeetingJobIDRequest>(payload).jobID));
  // Through `meetingCall` unknown names are refused earlier with this same text; the throw covers
  // direct callers.
  throw MeetingLiveError::helper(unknownMeetingRequestText);
}

} // namespace orv
