#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The top of the mock desktop chat window: window buttons at the left, the title centred.
struct WhatsAppTitleBar {
  static constexpr double height = 30;
  static void paint(QPainter& painter, const QRectF& bar);
};

} // namespace orv
