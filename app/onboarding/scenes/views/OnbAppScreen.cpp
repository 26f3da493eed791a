/*
 * Draws an app window that can cross-fade between its idle and its listening look. state() gathers
 * the window's state at a moment; paint() renders each look into a cached picture and blends the
 * two, or draws the nearer look directly when the canvas isn't a raster one.
 */
#include "app/onboarding/scenes/views/OnbAppScreen.h"

#include "app/onboarding/flow/views/OnboardingAppWindow.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace orv {

AppScreenState OnbAppScreen::state(WallTime now, bool reduceMotion) const {
  // Stands in when there are no words; being static, it outlives the call.
  static const WordEnds none;
  return OnboardingAppWindow::screenState(words ? *words : none, shown, listening, sent,
                                          reduceMotion, now);
}

void OnbAppScreen::paint(QPainter& canvas, const AppScreenState& state, double listeningShown,
                         double pixelsPerPoint, Cache& cache) const {
  constexpr double margin = 40; // room for the window's shadow
  listeningShown = std::clamp(listeningShown, 0.0, 1.0);
  if (!canvas.paintEngine() || canvas.paintEngine()->type() != QPaintEngine::Raster) {
    AppScreenState nearest = state;
    nearest.isDictating = listeningShown >= 0.5;
    OnboardingAppWindow::paint(canvas, offset, kind, nearest, windowWidth);
    return;
  }
  const double height = windowWidth * OnboardingAppWindow::designSize.height() /
                        OnboardingAppWindow::designSize.width();
  // A window 300 wide at 2 pixels per point needs (300 + 80) · 2 = 760 pixels across.
  const QSize pixels(int(std::ceil((windowWidth + 2 * margin) * pixelsPerPoint)),
                     int(std::ceil((height + 2 * margin) * pixelsPerPoint)));
  auto picture = [&](bool dictating) -> const QImage& {
    AppScreenState wanted = state;
    wanted.isDictating = dictating;
    Cache::Slot& slot = cache.pictures[dictating ? 1 : 0];
    // The offset isn't compared, because it affects just where the picture lands; moving the
    // window costs no new rendering.
    if (slot.picture.size() != pixels || !(slot.state == wanted) || slot.kind != kind) {
      slot.picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      slot.picture.fill(Qt::transparent);
      QPainter p(&slot.picture);
      p.setRenderHint(QPainter::Antialiasing);
      p.setRenderHint(QPainter::TextAntialiasing);
      p.scale(pixelsPerPoint, pixelsPerPoint);
      OnboardingAppWindow::paint(p, QPointF(margin, margin), kind, wanted, windowWidth);
      slot.state = wanted;
      slot.kind = kind;
    }
    return slot.picture;
  };
  const QRectF target(offset.x() - margin, offset.y() - margin, windowWidth + 2 * margin,
                      height + 2 * margin);
  canvas.save();
  canvas.setRenderHint(QPainter::SmoothPixmapTransform);
  // The idle picture goes down at full strength with the listening one over it. Fading both would
  // let the background shine through midway. At 0 or 1 a single picture is enough.
  if (listeningShown < 1)
    canvas.drawImage(target, picture(false));
  if (listeningShown > 0) {
    canvas.setOpacity(canvas.opacity() * listeningShown);
    canvas.drawImage(target, picture(true));
  }
  canvas.restore();
}

} // namespace orv
