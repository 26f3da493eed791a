#pragma once

#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// A one-symbol control button, `width` × 48 on a grey capsule; the symbol turned a quarter
// clockwise when `vertical`, else anticlockwise when `rotate`.
struct MeetSolo {
  std::string_view symbol;
  double width = 56;
  bool rotate = false;
  bool vertical = false;

  // Draws the button centred in `frame`.
  void paint(QPainter& painter, const QRectF& frame) const;
};

} // namespace orv
