#pragma once

#include "app/onboarding/mockups/AppScreenState.h"

class QPainter;

namespace orv {

// The 1200 × 720 call canvas, back to front: the page fill, the header, the remote tile, the
// self tile, the notes card and the control bar, placed by `MeetCallLayout`. `motion` holds
// where the animated parts are at this moment and t for the speaking cues.
struct MeetCall {
  struct Motion {
    double open = 0;  // the panel's slide and the remote tile's move, 0 closed to 1 open
    double recap = 0; // the recap button's spring, 0 hidden to 1 shown
    double lit = 0;   // the self tile's speaking look, 0 muted to 1 speaking
    double t = 0;     // seconds since 1 January 2001, for the speaking cues
  };

  AppScreenState state;
  bool panelOpen = false;
  Motion motion;

  // The call at rest for `state`: nothing under way, the cues at t.
  static MeetCall still(const AppScreenState& state, double t);
  // Draws the canvas with its top-left corner at the painter's origin, in design points.
  void paint(QPainter& painter) const;
};

} // namespace orv
