#pragma once

#include <QPointF>
#include <QString>

class QPainter;

namespace orv {

// One 40-high header line of the compose window (the recipient, the subject): the text alone,
// over a hairline rule; both stop 16 short of the window's sides.
struct GmailField {
  static constexpr double height = 40;

  QString text;

  void paint(QPainter& painter, QPointF topLeft, double windowWidth) const;
};

} // namespace orv
