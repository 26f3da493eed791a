/*
 * Builds the centre group's controls as plain data and derives the group's width from that same
 * table, so a changed control width carries through to the capsule.
 */
#include "app/onboarding/mockups/meet/MeetControls.h"

namespace orv {

std::array<MeetControls::Control, 7> MeetControls::centre(bool micLive) {
  return {{
      {Kind::pill, "ellipsis", micLive ? "mic.fill" : "mic", pillWidth},
      {Kind::pill, "chevron.up", "video", pillWidth},
      {Kind::solo, {}, "rectangle.badge.plus", 56},
      {Kind::solo, {}, "captions.bubble", 56},
      {Kind::solo, {}, "hand.raised", 56},
      {Kind::solo, {}, "ellipsis", 40, false, true},
      {Kind::leave, {}, "phone.down.fill", leaveWidth},
  }};
}

// Insets 20, controls 84 + 84 + 56 × 3 + 40 + 72 and six gaps of 8 give 516; the microphone's
// state changes no width.
double MeetControls::centreGroupWidth() {
  double width = 20;
  const auto controls = centre(false);
  for (const Control& c : controls)
    width += c.width;
  return width + centreSpacing * (controls.size() - 1);
}

double MeetControls::soloTurn(bool rotate, bool vertical) {
  return vertical ? 90 : rotate ? -90 : 0;
}

} // namespace orv
