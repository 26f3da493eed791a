#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The chat tab's icon: a green bubble with a white rim and a white handset, in a square of the
// offered size's smaller side at its top-left corner.
struct KitWhatsAppIcon {
  static QRectF square(const QRectF& offered);
  static void paint(QPainter& painter, const QRectF& offered);
};

} // namespace orv
