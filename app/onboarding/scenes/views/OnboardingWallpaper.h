#pragma once

class QPainter;
class QImage;

namespace orv {

// The mock desktop's wallpaper: a deep blue-violet diagonal gradient under four soft glows,
// drawn over the desktop canvas (760 × 493.24 in the painter's coordinates). The blurred
// picture is made once per pixel size (in steps of half a pixel a point, rounded up) and kept.
struct OnboardingWallpaper {
  static void paint(QPainter& painter);
  // The picture for `pixelScale` pixels per canvas point (made on first use of its size).
  static const QImage& image(double pixelScale);
};

} // namespace orv
