#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// A ring round an avatar that breathes while `active`: 4 wide, its centre line 5 to 9 points
// outside the edge; at rest it is clear and 5 points out.
struct MeetPulseRing {
  bool active = false;

  // Draws round `disc` (the avatar's circle) at t seconds since 1 January 2001.
  void paint(QPainter& painter, const QRectF& disc, double t) const;
};

} // namespace orv
