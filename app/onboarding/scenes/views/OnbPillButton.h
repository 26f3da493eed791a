#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace orv {

// A small button drawn on a drop card, 23 tall: lime ink on a faint lime fill for the primary
// one, white on white 8 % otherwise, shrunk to 94 % while `down`. Only drawn: the scenes press
// it from their timelines.
struct OnbPillButton {
  static constexpr double height = 23;

  QString title;
  bool lime = false;
  bool down = false;
  // The palette's dark value of the accent (the onboarding) or its light one.
  bool darkAppearance = true;

  QFont font() const;
  QSizeF size() const;
  double scale() const { return down ? 0.94 : 1.0; }
  QColor textColor() const;
  QColor fillColor() const;
  QColor borderColor() const;
  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
