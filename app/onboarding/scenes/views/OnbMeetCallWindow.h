#pragma once

#include "base/Clock.h"

#include <QPointF>
#include <QSizeF>

class QPainter;

namespace orv {

// The recording scene's video call: the browser window around the mock call screen, laid out
// at 1200 × 792 and shown 430 wide, 44 points below where it is placed.
struct OnbMeetCallWindow {
  static constexpr double designWidth = 1200;
  static constexpr double designHeight = 792;
  static constexpr double fitWidth = 430;
  static constexpr double drop = 44;

  // The frame it takes (the drop is a move, not part of it).
  static QSizeF size();
  // The call's speaking cues follow `clock`'s wall time.
  void paint(QPainter& painter, QPointF topLeft, const Clock& clock = Clock::system()) const;
};

} // namespace orv
