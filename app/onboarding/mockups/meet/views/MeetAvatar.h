#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// A round initial avatar: the letter in white, centred on a disc of `color`.
struct MeetAvatar {
  QString initial;
  QColor color;
  double size = 0;
  double fontSize = 0;

  // Draws the disc `size` across, centred in `frame`.
  void paint(QPainter& painter, const QRectF& frame) const;
  // The disc's rectangle centred in `frame`.
  QRectF disc(const QRectF& frame) const;
};

} // namespace orv
