#pragma once

#include <QRectF>

#include <string_view>

class QPainter;

namespace orv {

// A two-part control button, 84 × 48: the `small` symbol in a narrow left part and the
// `main` symbol in a wide right part, on one grey capsule.
struct MeetPill {
  std::string_view small;
  std::string_view main;

  // Draws the pill centred in `frame`.
  void paint(QPainter& painter, const QRectF& frame) const;
};

} // namespace orv
