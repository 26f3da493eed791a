#pragma once

#include <QPointF>
#include <QString>

#include <functional>

class QPainter;

namespace orv {

// The drawn laptop at a given screen width with the mock desktop on its screen: the desktop
// canvas (760 × 493.24 points) scaled onto the screen, holding back to front the wallpaper,
// `content`, the menu bar and `overlay`, clipped to the canvas. The layers draw in canvas
// points from its top-left corner.
struct OnboardingDesktopMac {
  using Layer = std::function<void(QPainter&)>;

  static void paint(QPainter& painter, QPointF origin, double width, const QString& appName,
                    bool showsNotch, const Layer& content, const Layer& overlay);
};

} // namespace orv
