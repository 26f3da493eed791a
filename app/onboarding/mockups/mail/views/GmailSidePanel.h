#pragma once

class QPainter;

namespace orv {

// The strip of companion-app icons at the canvas's right edge: calendar, notes, tasks,
// contacts, a divider and an add button.
struct GmailSidePanel {
  static constexpr double width = 56;

  // `right` is the canvas's right edge, `top` the bottom of the top bar.
  static void paint(QPainter& painter, double right, double top);
};

} // namespace orv
