/*
 * Keeps the selected and hover flags for pill buttons and schedules a repaint whenever one is set,
 * so subclasses need only read them while painting.
 */
#include "app/agents/views/AgentPillButton.h"

namespace orv {

AgentPillButton::AgentPillButton(QWidget* parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
}

void AgentPillButton::setSelected(bool selected) {
  isSelected_ = selected;
  // Selection is a plain flag here, not Qt's checked state, so assistive tools learn of it through
  // this description.
  setAccessibleDescription(selected ? "selected" : "");
  update();
}

void AgentPillButton::enterEvent(QEnterEvent*) {
  hovering_ = true;
  update();
}

void AgentPillButton::leaveEvent(QEvent*) {
  hovering_ = false;
  update();
}

} // namespace orv
