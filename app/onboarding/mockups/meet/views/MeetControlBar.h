#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The call's bottom bar: the centre group (microphone and camera pills, three buttons, the
// upright "more" dots and the red leave button) in the middle, and the side group of three
// symbols 20 from the trailing edge. Only the microphone shows `micLive`.
struct MeetControlBar {
  bool micLive = false;

  // The two groups' capsules in `frame`.
  static QRectF centreGroup(const QRectF& frame);
  static QRectF sideGroup(const QRectF& frame);
  void paint(QPainter& painter, const QRectF& frame) const;
};

} // namespace orv
