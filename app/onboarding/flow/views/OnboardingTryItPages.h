#pragma once

#include "platform/hotkeys/HotkeyNames.h"

#include <QWidget>

namespace orv {

// The pages of the two dictation steps: instructions naming the configured keys (a "Start" and a
// "Finish" shortcut row, the applications it works in), stacked 10 apart. They hold no state and do
// not listen to the keyboard.
struct OnboardingTryItPages {
  // Tap Fn twice to start, once to finish; works anywhere you type.
  static QWidget* dictatePage(const HotkeyNames& keys);
  // Hold Super and tap Fn to start and to finish; the applications; the style step comes next.
  static QWidget* appPage(const HotkeyNames& keys);
};

} // namespace orv
