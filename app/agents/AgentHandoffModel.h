#pragma once

#include "base/Signal.h"

namespace orv {

// The agent handoff sheet's own state: which tab shows and the two tabs' busy flags. While a
// tab is busy the user stays on it and the sheet cannot be dismissed. Main thread only.
class AgentHandoffModel {
public:
  bool projects() const { return projects_; }
  bool projectBusy() const { return projectBusy_; }
  bool generalBusy() const { return generalBusy_; }
  bool busy() const { return projectBusy_ || generalBusy_; }
  bool tabSwitchEnabled() const { return !busy(); }
  bool canDismiss() const { return !busy(); }

  // Shows "Project prompts" (true) or "Other follow-ups"; refused while busy.
  void selectTab(bool projects);
  void setProjectBusy(bool busy);
  void setGeneralBusy(bool busy);

  Signal<> changed;

private:
  bool projects_ = true;
  bool projectBusy_ = false;
  bool generalBusy_ = false;
};

} // namespace orv
