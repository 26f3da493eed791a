/*
 * Fits the drawn laptop into a box and paints it there, as a widget or through a caller's painter.
 * Both ways go through the static paint(), so they give the same picture. The setters store a
 * value and ask for a repaint; the two layers stay as they were given at construction.
 */
#include "app/onboarding/scenes/views/OnboardingDesktop.h"

#include "app/onboarding/scenes/OnboardingDesktopGeometry.h"

#include <QPainter>

namespace orv {

OnboardingDesktop::OnboardingDesktop(QString appName, bool showsNotch, Layer content, Layer overlay,
                                     QWidget* parent)
    : QWidget(parent), appName_(std::move(appName)), showsNotch_(showsNotch),
      content_(std::move(content)), overlay_(std::move(overlay)) {
  // Clicks pass through the picture to what lies beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OnboardingDesktop::setAppName(const QString& appName) {
  appName_ = appName;
  update();
}

void OnboardingDesktop::setShowsNotch(bool showsNotch) {
  showsNotch_ = showsNotch;
  update();
}

void OnboardingDesktop::paint(QPainter& painter, const QSizeF& size, const QString& appName,
                              bool showsNotch, const Layer& content, const Layer& overlay) {
  const double s = OnboardingDesktopGeometry::screenWidth(size.width(), size.height());
  const ScreenRect laptop = OnboardingDesktopGeometry::laptopRect(size.width(), size.height());
  painter.save();
  // Intersecting respects a clip the caller has already set, and the restore below brings that
  // clip back.
  painter.setClipRect(QRectF(QPointF(0, 0), size), Qt::IntersectClip);
  OnboardingDesktopMac::paint(painter, QPointF(laptop.x, laptop.y), s, appName, showsNotch, content,
                              overlay);
  painter.restore();
}

void OnboardingDesktop::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paint(painter, size(), appName_, showsNotch_, content_, overlay_);
}

} // namespace orv
