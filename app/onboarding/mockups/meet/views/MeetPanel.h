#pragma once

#include "app/onboarding/mockups/AppScreenState.h"

#include <QRectF>

class QPainter;

namespace orv {

// The white notes card at the right of the call: "Meeting notes", the source chip with the
// product mark, a fixed summary, and one checklist row per line of the typed text; under them
// "Share recap", shown once sent, and the "Copy" link. `recap` is how far the recap button has
// come in (1 sent, 0 not; a spring between), defaulting to the state's.
struct MeetPanel {
  AppScreenState state;
  double recap = state.sent ? 1 : 0;

  void paint(QPainter& painter, const QRectF& frame) const;
};

} // namespace orv
