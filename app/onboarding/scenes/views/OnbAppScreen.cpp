#include "app/onboarding/scenes/views/OnbAppScreen.h"

#include "app/onboarding/flow/views/OnboardingAppWindow.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace orv {

AppScreenState OnbAppScreen::state(WallTime now, bool reduceMotion) const {
  static const WordEnds none;
  return OnboardingAppWindow::screenState(words ? *words : none, shown, listening, sent,
                                          reduceMotion, now);
}

void OnbAppScreen::paint(QPainter& canvas, const AppScreenState& state, double pixelsPerPoint,
                         Cache& cache) const {
  constexpr double margin = 40; // room for the window's shadow
  if (!canvas.paintEngine() || canvas.paintEngine()->type() != QPaintEngine::Raster) {
    OnboardingAppWindow::paint(canvas, offset, kind, state, windowWidth);
    return;
  }
  const double height = windowWidth * OnboardingAppWindow::designSize.height() /
                        OnboardingAppWindow::designSize.width();
  const QSize pixels(int(std::ceil((windowWidth + 2 * margin) * pixelsPerPoint)),
                     int(std::ceil((height + 2 * margin) * pixelsPerPoint)));
  if (cache.picture.size() != pixels || !(cache.state == state) || cache.kind != kind) {
    cache.picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    cache.picture.fill(Qt::transparent);
    QPainter p(&cache.picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(pixelsPerPoint, pixelsPerPoint);
    OnboardingAppWindow::paint(p, QPointF(margin, margin), kind, state, windowWidth);
    cache.state = state;
    cache.kind = kind;
  }
  canvas.save();
  canvas.setRenderHint(QPainter::SmoothPixmapTransform);
  canvas.drawImage(QRectF(offset.x() - margin, offset.y() - margin, windowWidth + 2 * margin,
                          height + 2 * margin),
                   cache.picture);
  canvas.restore();
}

} // namespace orv
