#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/ipc/IpcListener.h"
#include "platform/workspace/Workspace.h"
#include "services/ambrelle/GoogleAmbrelle.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

namespace orv {

// What one connection of the detector service is served by: the five calls of its protocol,
// each answered once. A call only hands its work to the service's main executor, where the
// readers run one at a time; meeting scans run on this connection's own detector queue. Trust is
// asked again on every call, and again after a scan.
class AmbrelleService : public std::enable_shared_from_this<AmbrelleService> {
public:
  static constexpr std::size_t kMostTrackedIDBytes = 1024;
  static constexpr std::size_t kMostTrackedCodeBytes = 128;

  static std::shared_ptr<AmbrelleService> make(Accessibility& accessibility, Workspace& workspace,
                                               Executor& main,
                                               const Clock& clock = Clock::system());

  void serve(const std::string& method, const nlohmann::json& args, IpcListener::Respond respond);

  // The tracking a request may carry: both strings, the id 1...1,024 bytes, the code at most 128
  // bytes and a valid session code; kept as sent. Nothing otherwise.
  static std::optional<GoogleAmbrelle::Session> acceptedTracking(const nlohmann::json& args);

private:
  AmbrelleService(Accessibility& accessibility, Workspace& workspace, Executor& main,
                  const Clock& clock);
  void observe(const nlohmann::json& args, IpcListener::Respond respond);
  // The pid argument when it names a running application.
  std::optional<int> runningPid(const nlohmann::json& args) const;

  Accessibility& accessibility_;
  Workspace& workspace_;
  Executor& main_;
  GoogleAmbrelle detector_;
};

} // namespace orv
