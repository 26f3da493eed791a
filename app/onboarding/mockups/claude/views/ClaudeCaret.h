#pragma once

#include <QPointF>

class QPainter;

namespace orv {

// The composer's thin bar caret beside its placeholder: 1.5 × 19, shown or hidden exactly as
// `visible` says (the owner blinks it).
struct ClaudeCaret {
  static constexpr double width = 1.5;
  static constexpr double height = 19;
  bool visible = true;
  // Drawn with its leading edge at `leadingCentre.x()`, centred on its y; `opacity` carries
  // the lit condition's fade.
  void paint(QPainter& painter, QPointF leadingCentre, double opacity = 1) const;
};

} // namespace orv
