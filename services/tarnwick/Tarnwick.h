#pragma once

#include "services/tarnwick/TarnwickProtocol.h"

#include <filesystem>
#include <functional>

namespace orv {

// The launcher's object for one accepted connection: it answers that connection's calls, and
// the connection's end cancels its preparation.
class Tarnwick final : public TarnwickProtocol {
public:
  // `handoffRoot` gives the folder new handoffs go in, asked at each launch.
  explicit Tarnwick(std::function<std::filesystem::path()> handoffRoot);
  Tarnwick();

  void prepareProjects(const std::string& configuration, const std::string& request,
                       DataCompletion reply) override;
  void cancelPreparation() override;
  void locate(const std::string& provider, const std::string& configuration,
              PathCompletion reply) override;
  void launch(const std::string& provider, const std::string& configuration,
              const std::string& request, LaunchCompletion reply) override;
  void meetingCall(const std::string& operation, const std::string& payload,
                   DataCompletion reply) override;

  // One meeting call's reply data; throws the error whose description is the reply's text.
  static std::string routeMeetingCall(const std::string& operation, const std::string& payload);

  static constexpr const char* preparationMissingText = "Project preparation is not built yet.";

private:
  std::function<std::filesystem::path()> handoffRoot_;
};

} // namespace orv
