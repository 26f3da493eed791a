/*
 * Places the mock desktop on the laptop's screen: the frame view calls back with the screen's
 * size, and the callback scales the canvas to it and paints the layers back to front.
 */
#include "app/onboarding/scenes/views/OnboardingDesktopMac.h"

#include "app/onboarding/scenes/OnboardingDesktopGeometry.h"
#include "app/onboarding/scenes/views/MacBookFrameView.h"
#include "app/onboarding/scenes/views/OnboardingMenuBar.h"
#include "app/onboarding/scenes/views/OnboardingWallpaper.h"

#include <QPainter>

namespace orv {

void OnboardingDesktopMac::paint(QPainter& painter, QPointF origin, double width,
                                 const QString& appName, bool showsNotch, const Layer& content,
                                 const Layer& overlay) {
  using Desk = OnboardingDesktopGeometry;
  MacBookFrameView::paint(
      painter, origin, width, showsNotch, [&](QPainter& p, const QSizeF& screen) {
        p.save();
        // The width sets the factor for both axes, which keeps proportions: on a screen 380 wide
        // it is 0.5, so canvas point (760, 100) lands at (380, 50).
        p.scale(screen.width() / Desk::canvasWidth, screen.width() / Desk::canvasWidth);
        p.setClipRect(QRectF(0, 0, Desk::canvasWidth, Desk::canvasHeight), Qt::IntersectClip);
        OnboardingWallpaper::paint(p);
        if (content) {
          // The save keeps a layer's pen, clip or transform from reaching the menu bar. An empty
          // layer is skipped because calling an empty std::function throws.
          p.save();
          content(p);
          p.restore();
        }
        OnboardingMenuBar::paint(p, appName);
        if (overlay) {
          p.save();
          overlay(p);
          p.restore();
        }
        p.restore();
      });
}

} // namespace orv
