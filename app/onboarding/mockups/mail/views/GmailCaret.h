#pragma once

#include <QPointF>

class QPainter;

namespace orv {

// The body's text caret: a zero-width, 20-high item of the word flow with a 1.5 × 16.8 bar
// just after its left edge, drawn only when `on`.
struct GmailCaret {
  static constexpr double height = 20;

  bool on = false;

  void paint(QPainter& painter, QPointF topLeft) const;
};

} // namespace orv
