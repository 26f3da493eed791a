#pragma once

#include <QString>

class QPainter;

namespace orv {

// The mock desktop's menu bar across the top 18.62 points of the canvas: the workspace dots, the
// front application in bold, five menu titles, and at the right battery, Wi-Fi, search,
// controls and the clock, in white over a dark translucent strip. Pure drawing.
struct OnboardingMenuBar {
  static constexpr double baseTextSize = 13.0 * 760 / 1350;
  static constexpr double spacing = 16.25 * 760 / 1350;
  static void paint(QPainter& painter, const QString& appName);
  // The texts it draws, left to right (the glyphs left out).
  static QStringList texts(const QString& appName);
};

} // namespace orv
