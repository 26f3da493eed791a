#pragma once

#include "app/agents/AgentConnectMode.h"

#include <QAbstractButton>

namespace orv {

// One connection-method chip of the page: "MCP" or "CLI" with its symbol.
class AgentModeChip : public QAbstractButton {
  Q_OBJECT
public:
  explicit AgentModeChip(AgentConnectMode option, QWidget* parent = nullptr);

  AgentConnectMode option() const { return option_; }
  bool isSelected() const { return isSelected_; }
  void setSelected(bool selected);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

private:
  AgentConnectMode option_;
  bool isSelected_ = false;
  bool hovering_ = false;
};

} // namespace orv
