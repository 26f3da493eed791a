#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The product mark: a dark rounded square with three lime bars (`appMarkBars`), scaled by the
// width it is offered over its 100-point design box.
struct MeetAppMark {
  void paint(QPainter& painter, const QRectF& frame) const;
};

} // namespace orv
