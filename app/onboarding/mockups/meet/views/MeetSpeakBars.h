#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// Three level bars on a blue disc: 4 to 14 tall while `active`, all 4 at rest.
struct MeetSpeakBars {
  static constexpr double side = 30;
  bool active = false;

  // Draws the 30 × 30 disc centred in `frame` at t seconds since 1 January 2001.
  void paint(QPainter& painter, const QRectF& frame, double t) const;
};

} // namespace orv
