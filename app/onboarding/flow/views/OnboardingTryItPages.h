#pragma once

#include <QWidget>

namespace orv {

// The pages of the two dictation steps: fixed instructions (a "Start" and a "Finish" shortcut
// row, the applications it works in), stacked 10 apart. They hold no state and do not listen to
// the keyboard.
struct OnboardingTryItPages {
  // Tap fn twice to start, once to finish; works anywhere you type.
  static QWidget* dictatePage();
  // Hold ⌘ and tap fn to start and to finish; the applications; the style step comes next.
  static QWidget* appPage();
};

} // namespace orv
