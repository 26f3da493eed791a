#pragma once

class QPainter;

namespace orv {

// The navigation rail, 72 wide under the top bar: the compose button, seven navigation icons
// (the inbox active), an add button and twelve coloured labels. At the design height the
// labels run past the bottom; the canvas cuts them off there.
struct GmailRail {
  static constexpr double width = 72;
  // The content's height: compose 80, navigation 248, add 58, labels 339.
  static constexpr double contentHeight = 80 + 248 + 58 + 339;

  // From the top of the rail (the bottom of the top bar) down.
  static void paint(QPainter& painter, double top);
};

} // namespace orv
