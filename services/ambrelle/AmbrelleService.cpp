#include "services/ambrelle/AmbrelleService.h"

#include "base/TextJoin.h"
#include "common/AmbrelleProtocol.h"
#include "services/ambrelle/CodingIdentifierHarvester.h"
#include "services/ambrelle/FocusedFieldReader.h"

#include <limits>

namespace orv {

std::shared_ptr<AmbrelleService> AmbrelleService::make(Accessibility& accessibility,
                                                       Workspace& workspace, Executor& main,
                                                       const Clock& clock) {
  return std::shared_ptr<AmbrelleService>(
      new AmbrelleService(accessibility, workspace, main, clock));
}

AmbrelleService::AmbrelleService(Accessibility& accessibility, Workspace& workspace, Executor& main,
                                 const Clock& clock)
    : accessibility_(accessibility), workspace_(workspace), main_(main),
      detector_(accessibility, clock, workspace) {}

std::optional<GoogleAmbrelle::Session>
AmbrelleService::acceptedTracking(const nlohmann::json& args) {
  if (!args.is_object())
    return std::nullopt;
  auto id = args.find("trackedID");
  auto code = args.find("trackedCode");
  if (id == args.end() || code == args.end() || !id->is_string() || !code->is_string())
    return std::nullopt;
  const auto& idText = id->get_ref<const std::string&>();
  const auto& codeText = code->get_ref<const std::string&>();
  if (idText.empty() || idText.size() > kMostTrackedIDBytes ||
      codeText.size() > kMostTrackedCodeBytes || !GoogleAmbrelle::parseSessionCode(codeText))
    return std::nullopt;
  return GoogleAmbrelle::Session{idText, codeText};
}

std::optional<int> AmbrelleService::runningPid(const nlohmann::json& args) const {
  if (!args.is_object() || !args.contains("pid") || !args["pid"].is_number_integer())
    return std::nullopt;
  const auto pid = args["pid"].get<std::int64_t>();
  if (pid <= 0 || pid > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  for (const auto& running : workspace_.runningApplications())
    if (running.application.processIdentifier == pid)
      return int(pid);
  return std::nullopt;
}

void AmbrelleService::serve(const std::string& method, const nlohmann::json& args,
                            IpcListener::Respond respond) {
  auto self = shared_from_this();
  if (method == AmbrelleProtocol::observe) {
    main_.post([self, args, respond] { self->observe(args, respond); });
  } else if (method == AmbrelleProtocol::requestAccessibility) {
    main_.post([self, respond] {
      self->accessibility_.requestTrust();
      respond(AmbrelleProtocol::trustReply(self->accessibility_.isTrusted()));
    });
  } else if (method == AmbrelleProtocol::browserHost) {
    main_.post([self, args, respond] {
      auto pid = self->accessibility_.isTrusted() ? self->runningPid(args) : std::nullopt;
      respond(AmbrelleProtocol::hostReply(pid ? self->detector_.browserHost(*pid).value_or("")
                                              : std::string()));
    });
  } else if (method == AmbrelleProtocol::focusedField) {
    main_.post([self, args, respond] {
      auto pid = self->accessibility_.isTrusted() ? self->runningPid(args) : std::nullopt;
      respond(
          AmbrelleProtocol::fieldReply(pid ? FocusedFieldReader::read(self->accessibility_, *pid)
                                           : FocusedFieldReader::Snapshot::unreadable()));
    });
  } else if (method == AmbrelleProtocol::codingWords) {
    main_.post([self, args, respond] {
      auto pid = self->accessibility_.isTrusted() ? self->runningPid(args) : std::nullopt;
      std::vector<std::string> words;
      if (pid)
        words = CodingIdentifierHarvester::harvest(self->accessibility_, *pid);
      respond(AmbrelleProtocol::wordsReply(TextJoin::joined(words, "\n")));
    });
  } else {
    respond(nlohmann::json::object()); // not a call of this service: answered, with nothing
  }
}

void AmbrelleService::observe(const nlohmann::json& args, IpcListener::Respond respond) {
  if (!accessibility_.isTrusted()) {
    respond(AmbrelleProtocol::untrustedObserveReply());
    return;
  }
  auto tracking = acceptedTracking(args);
  const std::string trackedCode = tracking ? tracking->code : std::string();
  auto self = shared_from_this();
  detector_.observe(tracking, [self, respond, trackedCode](GoogleAmbrelle::Observation found) {
    self->main_.post([self, respond, trackedCode, found = std::move(found)] {
      respond(self->accessibility_.isTrusted() ? AmbrelleProtocol::observeReply(found, trackedCode)
                                               : AmbrelleProtocol::untrustedObserveReply());
    });
  });
}

} // namespace orv
