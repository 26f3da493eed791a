#pragma once

#include "services/tarnwick/AgentProjectPreparationRunner.h"
#include "services/tarnwick/TarnwickProtocol.h"

#include <filesystem>
#include <functional>
#include <memory>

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

  static constexpr const char* unreadablePreparationText =
      "The project preparation request could not be read.";

  // The reply text of a failed preparation.
  static std::string preparationReplyText(const std::exception_ptr& error);

private:
  std::function<std::filesystem::path()> handoffRoot_;
  // Shared with the preparation's thread, which may outlive the connection.
  std::shared_ptr<AgentProjectPreparationRunner> preparation_ =
      std::make_shared<AgentProjectPreparationRunner>();
};

} // namespace orv
