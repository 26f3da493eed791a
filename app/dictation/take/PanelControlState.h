#pragma once

#include "app/dictation/take/FloatingPanelState.h"

namespace orv {

// How the panel's three round controls behave in a state. The stop control never changes its
// look; outside recording it only stops taking presses (and re-checks the state on a press).
struct PanelControlState {
  bool stopTakesPresses = false;
  bool confirmEnabled = false;
  bool cancelEnabled = false;
  bool operator==(const PanelControlState&) const = default;

  static PanelControlState of(FloatingPanelState state);
  static double opacity(bool enabled) { return enabled ? 1.0 : 0.35; }
};

} // namespace orv
