#pragma once

#include "app/onboarding/scenes/OnbKey.h"
#include "app/onboarding/scenes/OnboardingMeetingMode.h"
#include "platform/screens/ScreenPoint.h"

#include <array>
#include <optional>
#include <string>

namespace orv {

// The recording scene's two stories as values of the scene time `t` (seconds): in a call the
// notch asks, a card drops, the pointer presses "Start recording" and the island records; in
// the room fn and M start the recording at once while the speakers' badges light in turn.
// Every value is computed from the fields alone.
struct OnbMtgMeetingTimeline {
  // The speakers around the room's table, lit in this order.
  enum class Speaker { sam = 0, jo = 1, you = 2 };

  double t = 0;
  OnboardingMeetingMode mode = OnboardingMeetingMode::call;
  double askIn = 0.9;     // the prompt card starts to appear (call)
  double askOut = 3.1;    // the prompt card starts to go (call)
  double clickAt = 2.8;   // "Start recording" is pressed (call)
  double recAt = 3.4;     // recording starts (call)
  double askAt = 0.5;     // the island turns on and asks (call)
  double keysIn = 0.4;    // the fn and M keys start to appear (room)
  double keysOut = 2.6;   // the keys start to go (room)
  double roomRecAt = 1.7; // recording starts (room)

  // The pointer's path in a call, in layer design points.
  static const std::array<OnbKey, 4>& cursorPath();

  bool asking() const;
  bool islandOn() const;
  double recordingStart() const;
  // Whole seconds since the recording started, never below 0.
  int recordingSeconds() const;
  // "%02d:%02d" of recordingSeconds().
  std::string timerText() const;
  double cardVisibility() const;
  bool pressed() const;
  double keysVisibility() const;
  // Fixed times of the press, whatever keysIn and keysOut say.
  bool fnDown() const;
  bool mDown() const;
  ScreenPoint cursorPoint() const;
  double cursorOpacity() const;
  // Who is speaking in the room: nobody before the recording starts.
  std::optional<Speaker> speaker() const;
};

} // namespace orv
