/*
 * Switches the sheet's tab only while neither tab is busy, and notifies after each accepted call
 * that sets state.
 */
#include "app/agents/AgentHandoffModel.h"

namespace orv {

void AgentHandoffModel::selectTab(bool projects) {
  if (busy() || projects == projects_)
    return;
  projects_ = projects;
  changed.notify();
}

void AgentHandoffModel::setProjectBusy(bool busy) {
  projectBusy_ = busy;
  changed.notify();
}

void AgentHandoffModel::setGeneralBusy(bool busy) {
  generalBusy_ = busy;
  changed.notify();
}

} // namespace orv
