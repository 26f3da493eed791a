#pragma once

#include "common/AgentCLIProvider.h"

#include "app/agents/views/AgentPillButton.h"

#include <optional>
#include <string>

namespace orv {

// One agent tab of the connection page: the agent's icon and name on a rounded pill. No logos
// are shipped, so the icon is always the agent's symbol.
class AgentClientTab : public AgentPillButton {
  Q_OBJECT
public:
  AgentClientTab(AgentCLIProvider provider, std::string displayName,
                 std::optional<std::string> assetName, std::string symbolName,
                 QWidget* parent = nullptr);

  AgentCLIProvider provider() const { return provider_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  AgentCLIProvider provider_;
  std::string displayName_;
  std::optional<std::string> assetName_;
  std::string symbolName_;
};

} // namespace orv
