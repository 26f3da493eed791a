#pragma once

#include "app/styles/FirstUseStyleController.h"

namespace orv {

// The first-use card's window for tests: it keeps what the controller set and plays the keys
// through the installed monitor.
class ScriptedFirstUsePanel final : public FirstUseStyleController::Panel {
public:
  using KeyDown = FirstUseStyleController::KeyDown;

  void setFrame(const ScreenRect& f) override { frame = f; }
  void setCardSize(FirstUseStyleModel::Size size) override { card = size; }
  void setAllowsKey(bool allows) override { allowsKey = allows; }
  bool isVisible() const override { return visible; }
  void makeKeyAndOrderFront() override {
    visible = true;
    ++fronts;
  }
  void orderOut() override { visible = false; }
  void installKeyMonitor(std::function<bool(const KeyDown&)> h) override { handler = std::move(h); }
  void removeKeyMonitor() override { handler = nullptr; }
  // The key as the window's filter hands it over; whether it was swallowed.
  bool key(int code, bool onlyCommand = false) {
    auto monitor = handler;
    return monitor && monitor({code, onlyCommand});
  }

  ScreenRect frame;
  FirstUseStyleModel::Size card;
  bool allowsKey = false;
  bool visible = false;
  int fronts = 0;
  std::function<bool(const KeyDown&)> handler;
};

} // namespace orv
