/*
 * Sets and reads a take's proposed actions and which of them is focused or expanded. Each
 * assignment notifies on its own, so an observer can run between two writes and see a new list
 * with the old index or id; the query methods cope with that.
 */
#include "app/dictation/take/FloatingPanelViewModel.h"

namespace orv {

void FloatingPanelViewModel::clearActions() {
  pendingActions = {};
  expandedActionID = std::nullopt;
  focusedActionIndex = 0;
  actionIsProvisional = false;
}

void FloatingPanelViewModel::showActions(std::vector<MeetingAction> actions, bool provisional) {
  pendingActions = std::move(actions);
  expandedActionID = std::nullopt;
  focusedActionIndex = 0;
  actionIsProvisional = provisional;
}

bool FloatingPanelViewModel::hasActionContent() const {
  if (actionOutcome.get())
    return true;
  if (!pendingActions.get().empty())
    return true;
  return isFindingActions;
}

bool FloatingPanelViewModel::hasPendingActions() const {
  // An outcome hides the list without emptying it.
  return !actionOutcome.get() && !pendingActions.get().empty();
}

std::optional<MeetingAction> FloatingPanelViewModel::focusedAction() const {
  const auto& actions = pendingActions.get();
  if (actions.empty())
    return std::nullopt;
  return actions[size_t(clampedFocusedIndex())];
}

std::optional<MeetingAction> FloatingPanelViewModel::expandedAction() const {
  const auto& id = expandedActionID.get();
  if (!id)
    return std::nullopt;
  // An id left over from an earlier list matches nothing and gives none.
  for (const auto& action : pendingActions.get())
    if (action.id() == *id)
      return action;
  return std::nullopt;
}

// An index outside the list falls back to the first action: 3 with two actions gives 0. An empty
// list gives 0 as well, so a caller must check for empty before indexing, as focusedAction() does.
int FloatingPanelViewModel::clampedFocusedIndex() const {
  int index = focusedActionIndex;
  return index >= 0 && size_t(index) < pendingActions.get().size() ? index : 0;
}

} // namespace orv
