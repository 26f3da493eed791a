#pragma once

#include <QRectF>

class QPainter;

namespace orv {

// The mail client's top bar, 64 high across the canvas: menu, logo and name, the search
// pill, and at the right the help, settings, assistant and apps buttons and the avatar.
struct GmailTopBar {
  static constexpr double height = 64;
  static constexpr double searchWidth = 640;
  // The account cluster's width: four 40-point buttons and the padded avatar.
  static constexpr double clusterWidth = 4 * 40 + 10 + 32 + 8;

  static void paint(QPainter& painter, double width);
};

} // namespace orv
