#include "app/dictation/take/FloatingPanelViewModel.h"

namespace orv {

void FloatingPanelViewModel::clearActions() {
  pendingActions.clear();
  expandedActionID.reset();
  focusedActionIndex = 0;
  actionIsProvisional = false;
}

void FloatingPanelViewModel::showActions(std::vector<MeetingAction> actions, bool provisional) {
  pendingActions = std::move(actions);
  expandedActionID.reset();
  focusedActionIndex = 0;
  actionIsProvisional = provisional;
}

bool FloatingPanelViewModel::hasActionContent() const {
  return actionOutcome || !pendingActions.empty() || isFindingActions;
}

bool FloatingPanelViewModel::hasPendingActions() const {
  return !actionOutcome && !pendingActions.empty();
}

int FloatingPanelViewModel::clampedFocusedIndex() const {
  return focusedActionIndex >= 0 && focusedActionIndex < int(pendingActions.size())
             ? focusedActionIndex
             : 0;
}

std::optional<MeetingAction> FloatingPanelViewModel::focusedAction() const {
  if (pendingActions.empty())
    return std::nullopt;
  return pendingActions[size_t(clampedFocusedIndex())];
}

std::optional<MeetingAction> FloatingPanelViewModel::expandedAction() const {
  if (!expandedActionID)
    return std::nullopt;
  for (const auto& action : pendingActions)
    if (action.id() == *expandedActionID)
      return action;
  return std::nullopt;
}

} // namespace orv
