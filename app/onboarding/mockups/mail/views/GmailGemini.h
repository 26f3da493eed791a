#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The assistant's four-pointed spark, in a blue-to-violet gradient from lower left to upper
// right.
struct GmailGemini {
  static void paint(QPainter& painter, const QRectF& frame);
};

} // namespace orv
