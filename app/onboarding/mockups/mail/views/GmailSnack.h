#pragma once

#include <QPointF>
#include <QString>

class QPainter;

namespace orv {

// The dark bar that confirms the sending: "Message sent", "Undo", "View message" and a close
// cross, 48 high.
struct GmailSnack {
  static constexpr double height = 48;

  static QString confirmation();
  static double width();
  static void paint(QPainter& painter, QPointF topLeft);
};

} // namespace orv
