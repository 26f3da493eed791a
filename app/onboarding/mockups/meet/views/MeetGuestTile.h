#pragma once

#include "app/onboarding/mockups/meet/views/MeetAvatar.h"

#include <QRectF>

class QPainter;

namespace orv {

// The remote participant's large tile: a soft gradient, their avatar with a ring and level
// bars while `talking`, and their name at the bottom left. `scale` scales the avatar and
// ring with the tile; `cues` fades the ring and bars (1 while talking, 0 once silent, between
// while the tile moves); the bars move only while `talking`.
struct MeetGuestTile {
  bool talking = false;
  double scale = 1;
  double cues = 1;

  struct Ring {
    double lineWidth = 0;
    double outset = 0; // the centre line outside the avatar's edge
  };
  MeetAvatar avatar() const;
  Ring ring() const { return {6 * scale, 10 * scale}; }

  void paint(QPainter& painter, const QRectF& frame, double t) const;
};

} // namespace orv
