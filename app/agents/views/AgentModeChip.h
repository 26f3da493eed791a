#pragma once

#include "app/agents/AgentConnectMode.h"

#include "app/agents/views/AgentPillButton.h"

namespace orv {

// One connection-method chip of the page: "MCP" or "CLI" with its symbol.
class AgentModeChip : public AgentPillButton {
  Q_OBJECT
public:
  explicit AgentModeChip(AgentConnectMode option, QWidget* parent = nullptr);

  AgentConnectMode option() const { return option_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  AgentConnectMode option_;
};

} // namespace orv
