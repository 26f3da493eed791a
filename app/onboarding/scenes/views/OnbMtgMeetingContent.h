#pragma once

#include "app/onboarding/scenes/OnbMtgMeetingTimeline.h"
#include "app/onboarding/scenes/OnbMtgPart.h"
#include "app/onboarding/scenes/views/OnbMtgDrawing.h"
#include "base/Clock.h"

#include <QString>

namespace orv {

// The recording scene's content: one layer of the call story or the room story at scene time
// `t` (see OnbMtgMeetingTimeline for the times), drawn in the layer's design frame.
struct OnbMtgMeetingContent {
  double t = 0;
  OnboardingMeetingMode mode = OnboardingMeetingMode::call;
  OnbMtgPart part = OnbMtgPart::windows;
  double askIn = 0.9;
  double askOut = 3.1;
  double clickAt = 2.8;
  double recAt = 3.4;
  double askAt = 0.5;
  double keysIn = 0.4;
  double keysOut = 2.6;
  double roomRecAt = 1.7;
  // The call screen's speaking cues; the system clock when not given.
  const Clock* clock = nullptr;
  // The room story's first keycap: the configured Fn key's name.
  QString fnKey = QStringLiteral("Fn");

  OnbMtgMeetingTimeline timeline() const;
  OnbMtgDrawing drawing() const;

  // The room window's frame, the call card's size and the keys row's, in design points.
  static constexpr double roomWidth = 430;
  static constexpr double roomHeight = 262;
  static constexpr double windowDrop = 50;
  static constexpr double cardWidth = 340;
  static constexpr double cardHeight = 112;
};

} // namespace orv
