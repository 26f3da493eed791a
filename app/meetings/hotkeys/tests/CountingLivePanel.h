/*
 * Lets a test drive the real panel controller without a display. The controller gets one 1440 by
 * 900 scripted screen, and its window factory hands out in-memory windows that keep their frame,
 * visibility and alpha. Each orderFront() adds to the counter `shown`, which lives outside the
 * windows, so the count survives a window being replaced.
 */
#pragma once

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingPanelController.h"
#include "base/ManualClock.h"
#include "platform/screens/ScriptedScreens.h"

#include <memory>

namespace orv {

// A live panel controller over scripted screens whose window only counts how often it was
// brought to the front.
struct CountingPanel {
  struct Window final : MeetingPanelController::Window {
    int* fronts;
    explicit Window(int* f) : fronts(f) {}
    ScreenRect frame_;
    bool visible = false;
    double alpha_ = 1;
    ScreenRect frame() const override { return frame_; }
    void setFrame(const ScreenRect& f) override { frame_ = f; }
    bool isVisible() const override { return visible; }
    double alpha() const override { return alpha_; }
    void setAlpha(double a) override { alpha_ = a; }
    void orderFront() override {
      visible = true;
      ++*fronts;
    }
    void orderOut() override { visible = false; }
  };
  explicit CountingPanel(ManualClock& clock) {
    screens.setScreens({ScriptedScreens::make(0, 0, 1440, 900, 0, 1)});
    controller = std::make_shared<MeetingPanelController>(
        std::make_shared<MeetingLiveModel>(),
        MeetingPanelController::Environment{screens, clock, clock, [this](auto, const ScreenRect&) {
                                              // The factory captures `this` and the window points
                                              // at `shown`, so a CountingPanel must stay at one
                                              // address once built: neither copy nor move it.
                                              return std::make_unique<Window>(&shown);
                                            }});
  }
  ScriptedScreens screens;
  int shown = 0;
  std::shared_ptr<MeetingPanelController> controller;
};

} // namespace orv
