#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The call's top bar: the time, a divider, the meeting title and an info symbol at the left;
// the participants chip and the edit button at the right.
struct MeetHeader {
  void paint(QPainter& painter, const QRectF& frame) const;
};

} // namespace orv
