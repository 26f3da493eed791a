/*
 * Answers what the recording scene shows at t, in a call or in the room. The mode is read only in
 * asking, islandOn and recordingStart, and the last of these sets the timer. The other methods
 * ignore it, so cardVisibility, for one, gives a value in the room too.
 */
#include "app/onboarding/scenes/OnbMtgMeetingTimeline.h"

#include "app/onboarding/scenes/OnbMtgTiming.h"

#include <cmath>
#include <cstdio>

namespace orv {

const std::array<OnbKey, 4>& OnbMtgMeetingTimeline::cursorPath() {
  // The pointer arrives at 2.6 s, so by default it is already at rest when clickAt comes at 2.8 s.
  static const std::array<OnbKey, 4> path{
      {{0.0, 330, 300}, {1.3, 330, 300}, {2.6, 362, 90}, {5.0, 362, 90}}};
  return path;
}

bool OnbMtgMeetingTimeline::asking() const {
  return mode == OnboardingMeetingMode::call && t < recAt;
}

bool OnbMtgMeetingTimeline::islandOn() const {
  return mode == OnboardingMeetingMode::inRoom ? t >= roomRecAt : t >= askAt;
}

double OnbMtgMeetingTimeline::recordingStart() const {
  return mode == OnboardingMeetingMode::inRoom ? roomRecAt : recAt;
}

int OnbMtgMeetingTimeline::recordingSeconds() const {
  const double elapsed = std::trunc(t - recordingStart());
  // Written as a negation so that not a number also gives 0.
  if (!(elapsed > 0))
    return 0;
  // Capped before the cast, as a double beyond int's range has no defined conversion.
  return elapsed > 1e9 ? 1000000000 : int(elapsed);
}

std::string OnbMtgMeetingTimeline::timerText() const {
  const int seconds = recordingSeconds();
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

double OnbMtgMeetingTimeline::cardVisibility() const {
  return fadeWindow(t, askIn, askOut, 0.3).visibility;
}

bool OnbMtgMeetingTimeline::pressed() const {
  return clickAt <= t && t < clickAt + 0.3;
}

double OnbMtgMeetingTimeline::keysVisibility() const {
  return fadeWindow(t, keysIn, keysOut, 0.3).visibility;
}

bool OnbMtgMeetingTimeline::fnDown() const {
  return 1.0 <= t && t < 1.9;
}

bool OnbMtgMeetingTimeline::mDown() const {
  return 1.3 <= t && t < 1.6;
}

ScreenPoint OnbMtgMeetingTimeline::cursorPoint() const {
  return keyframePoint(cursorPath(), t);
}

double OnbMtgMeetingTimeline::cursorOpacity() const {
  return fadeWindow(t, 0.4, 3.2, 0.3).visibility;
}

std::optional<OnbMtgMeetingTimeline::Speaker> OnbMtgMeetingTimeline::speaker() const {
  if (!(t >= roomRecAt))
    return std::nullopt;
  const double k = std::floor((t - roomRecAt) / 1.3);
  // Turns last 1.3 s: at t = 4.5, 2.8 / 1.3 floors to 2, which is `you`, and at 5.6 s it wraps to
  // `sam`.
  return Speaker(int(std::fmod(k, 3.0)));
}

} // namespace orv
