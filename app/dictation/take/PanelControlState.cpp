/*
 * Maps a panel state to its controls: recording enables all three, reviewing confirm and cancel,
 * processing and cancelled only cancel.
 */
#include "app/dictation/take/PanelControlState.h"

namespace orv {

PanelControlState PanelControlState::of(FloatingPanelState state) {
  using S = FloatingPanelState;
  const bool recording = state == S::recording;
  return {recording, recording || state == S::reviewing,
          recording || state == S::processing || state == S::reviewing || state == S::cancelled};
}

} // namespace orv
