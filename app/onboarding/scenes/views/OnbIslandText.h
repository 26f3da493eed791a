#pragma once

#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace orv {

// One line of white text in the island's wing, 11 pt medium (monospaced for the running
// timer), always at its full width: never cut or wrapped.
struct OnbIslandText {
  QString text;
  bool mono = false;

  QFont font() const;
  QSizeF size() const;
  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
