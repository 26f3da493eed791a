#pragma once

#include "app/onboarding/scenes/OnboardingMeetingMode.h"
#include "base/Binding.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <QWidget>

namespace orv {

class OnboardingCard;
class OnboardingMeetingModeToggle;

// The pages of the two meeting steps, stacked 10 apart: how a recording starts (for a call and
// in the room) and what the user gets while it records and when it stops. The cards are plain
// information, neither selectable nor buttons; the pages keep no state of their own.
struct OnboardingMeetingPages {
  // The object name of the page's mode toggle.
  static constexpr const char* modeToggleName = "modeToggle";
  static constexpr const char* pageNote =
      "While it records, the top centre of the screen shows only a red dot, a sound level and "
      "the time.";

  // The mode toggle bound to `mode`, then the two ways a recording starts (both shown whichever
  // mode the stage plays) and the note.
  static QWidget* meetingPage(Binding<OnboardingMeetingMode> mode, const HotkeyNames& keys);
  static QWidget* afterPage();
  // The mode toggle of a meeting page; null in another widget.
  static OnboardingMeetingModeToggle* modeToggle(QWidget* page);
};

} // namespace orv
