#pragma once

#include "app/dictation/panel/FloatingPanelController.h"

namespace orv {

// The take's panel until the floating panel window exists: shown and faded at once, never
// placed (so no anchor and no milestones), never takes the keyboard.
class HeadlessTakePanel final : public FloatingPanelController::Panel {
public:
  void show(FloatingPanelViewModel&) override { visible_ = true; }
  bool isVisible() const override { return visible_; }
  bool hasAnchor() const override { return false; }
  void reframeStandard() override {}
  void releaseKeyboard() override {}
  void fadeOut(std::function<void()> closed) override {
    visible_ = false;
    closed();
  }

private:
  bool visible_ = false;
};

} // namespace orv
