#pragma once

#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/dictation/take/views/PanelCallbacks.h"
#include "platform/screens/Screen.h"

#include <functional>

namespace orv {

// The pill over the notch that a take's floating panel hands the take to. The application binds
// the notch pill here; without one every take stays in the floating panel.
class TakePill {
public:
  virtual ~TakePill() = default;
  // Shows the take on the screen's notch, its controls reporting through `callbacks`; false (and
  // nothing shown) when the screen has no notch. `onNotchLost` is called after the pill closed
  // because its display went away or lost its notch.
  virtual bool show(const Screen& screen, FloatingPanelViewModel& model,
                    const PanelCallbacks& callbacks, std::function<void()> onNotchLost) = 0;
  virtual void hide(bool animated) = 0;
};

} // namespace orv
