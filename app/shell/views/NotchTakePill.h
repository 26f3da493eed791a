#pragma once

#include "app/dictation/panel/views/TakePill.h"
#include "app/notch/NotchPillController.h"

namespace orv {

// A take's pill on the notch of the primary screen: the notch pill controller with its panels on
// the X display, reading the recorder and the live transcript through `sources`.
class NotchTakePill final : public TakePill {
public:
  NotchTakePill(Screens& screens, Clock& clock, Executor& main, PanelSources sources);

  bool show(const Screen& screen, FloatingPanelViewModel& model, const PanelCallbacks& callbacks,
            std::function<void()> onNotchLost) override;
  void hide(bool animated) override { pill_.hide(animated); }

  NotchPillController& controller() { return pill_; }

private:
  NotchPillController pill_;
};

} // namespace orv
