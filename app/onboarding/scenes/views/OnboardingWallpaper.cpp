/*
 * Renders a gradient under blurred ellipses into an image, then draws that image over the canvas.
 * paint works out the device pixels per canvas point, image rounds that up to a half step and
 * looks it up in a small cache, and renderWallpaper does the costly blurring on a miss. The cache
 * is a plain static map without a lock, so calls belong on one thread.
 */
#include "app/onboarding/scenes/views/OnboardingWallpaper.h"

#include "app/onboarding/scenes/OnboardingDesktopGeometry.h"
#include "app/onboarding/scenes/views/GaussianBlur.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>

namespace orv {
namespace {

using Desk = OnboardingDesktopGeometry;

QColor wallpaperHex(const char* hex, double opacity = 1) {
  QColor c(hex);
  c.setAlphaF(float(opacity));
  return c;
}

// The glow's own fill, in its unrotated frame centred on the origin.
QBrush wallpaperGlowBrush(int index, const QRectF& r) {
  // The first two glows fade from top to bottom into a colour with no opacity; the others are flat
  // fills, and an index above 2 gets the pink one.
  if (index < 2) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, wallpaperHex(index == 0 ? "#7FB2FF" : "#C9A6FF"));
    g.setColorAt(1, wallpaperHex(index == 0 ? "#3A4FE0" : "#7A4BE0", 0));
    return g;
  }
  return index == 2 ? wallpaperHex("#050818", 0.55) : wallpaperHex("#FF9BD0", 0.35);
}

QImage renderWallpaper(double scale) {
  const QSize size(std::max(1, int(std::ceil(Desk::canvasWidth * scale))),
                   std::max(1, int(std::ceil(Desk::canvasHeight * scale))));
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(scale, scale);
  QLinearGradient back(0, 0, Desk::canvasWidth, Desk::canvasHeight);
  back.setColorAt(0, wallpaperHex("#0B1033"));
  back.setColorAt(0.5, wallpaperHex("#1B2A8F"));
  back.setColorAt(1, wallpaperHex("#5B3FD1"));
  p.fillRect(QRectF(0, 0, Desk::canvasWidth, Desk::canvasHeight), back);
  // Blurred at no more than one pixel a point: the glows hold no detail finer than that.
  const double k = std::min(scale, 1.0);
  const auto glows = Desk::wallpaperGlows();
  for (int i = 0; i < int(glows.size()); ++i) {
    const auto& glow = glows[std::size_t(i)];
    // Room for the blur to spread beyond the canvas: a radius of 40 adds 120 points on each side.
    const double margin = 3 * glow.blurRadius;
    QImage layer(QSize(int(std::ceil((Desk::canvasWidth + 2 * margin) * k)),
                       int(std::ceil((Desk::canvasHeight + 2 * margin) * k))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
      // The inner block ends this painter before the blur works on the layer's pixels.
      QPainter lp(&layer);
      lp.setRenderHint(QPainter::Antialiasing);
      lp.scale(k, k);
      // The origin moves to the glow's centre before the rotation, so the ellipse turns about
      // itself and not about the canvas corner.
      lp.translate(margin + Desk::canvasWidth / 2 + glow.offsetX,
                   margin + Desk::canvasHeight / 2 + glow.offsetY);
      lp.rotate(glow.rotation);
      const QRectF r(-glow.width / 2, -glow.height / 2, glow.width, glow.height);
      lp.setPen(Qt::NoPen);
      lp.setBrush(wallpaperGlowBrush(i, r));
      lp.drawEllipse(r);
    }
    // The radius is in points and the layer in pixels: at k = 0.5 a radius of 40 becomes 20.
    GaussianBlur::apply(layer, glow.blurRadius * k);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(
        QRectF(-margin, -margin, Desk::canvasWidth + 2 * margin, Desk::canvasHeight + 2 * margin),
        layer);
  }
  return out;
}

} // namespace

const QImage& OnboardingWallpaper::image(double pixelScale) {
  // A few sizes kept: a camera zoom moves between two or three of them.
  static std::map<int, QImage> cached;
  // A scale of 1.2 gives 2.4, rounded up to 3 halves, so 1.5 pixels a point. The tiny subtraction
  // stops rounding noise just above 2 from asking for 2.5.
  const int halves = std::clamp(int(std::ceil(pixelScale * 2 - 1e-9)), 1, 16);
  auto found = cached.find(halves);
  if (found == cached.end()) {
    // The map is ordered by size, so the smallest picture goes, not the oldest; a reference
    // returned earlier for it ends here.
    if (cached.size() >= 4)
      cached.erase(cached.begin());
    found = cached.emplace(halves, renderWallpaper(halves / 2.0)).first;
  }
  return found->second;
}

void OnboardingWallpaper::paint(QPainter& painter) {
  const QTransform t = painter.worldTransform();
  // The length of the transformed x axis, which stays right when the painter is rotated.
  const double scale = std::hypot(t.m11(), t.m12()) * painter.device()->devicePixelRatioF();
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(0, 0, Desk::canvasWidth, Desk::canvasHeight), image(scale));
  painter.restore();
}

} // namespace orv
