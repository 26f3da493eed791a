#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// The pasted confirmation beside the notch: an accent check mark that grows in (from 60 %) and
// the label fading in beside it, 3 points apart; under reduce motion both only fade, over 0.2 s.
// It reads "Pasted" to accessibility whatever the label says.
struct NotchPastedWing {
  bool reduceMotion = false;
  QString label = "Pasted";
  bool frozen = false;

  static constexpr const char* accessibilityLabel = "Pasted";

  // Draws at the leading edge of `row`, centred vertically, `elapsed` seconds after it came on
  // screen; returns the width used.
  double paint(QPainter& painter, const QRectF& row, double elapsed) const;
};

} // namespace orv
