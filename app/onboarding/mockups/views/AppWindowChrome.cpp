/*
 * Paints a mock window from back to front: the shadows, then the bar, background and content
 * inside a rounded clip, and last the border and highlight over their edges. The content is a
 * callback that runs between its own save and restore, so pens, clips and transforms it sets do
 * not reach the border.
 */
#include "app/onboarding/mockups/views/AppWindowChrome.h"

#include "app/onboarding/mockups/views/ChromeBrowserTop.h"
#include "app/onboarding/mockups/views/ChromeColors.h"
#include "app/onboarding/mockups/views/WhatsAppTitleBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {
namespace {

constexpr double windowCorner = 12;

QPainterPath windowShape(const QRectF& r, double radius) {
  QPainterPath p;
  p.addRoundedRect(r, radius, radius);
  return p;
}

// A blurred shadow of the window, as widening rounded rectangles of falling strength.
void windowShadow(QPainter& painter, const QRectF& window, const QColor& colour, double radius,
                  QPointF offset) {
  // A radius of 28 gives 14 layers and a radius of 1 the minimum of 2. Each layer has an equal
  // share of the alpha; with ordinary blending, 14 layers of 0.32 / 14 build up to about 0.28
  // where they all overlap.
  const int layers = std::max(2, int(radius / 2));
  QColor layer = colour;
  layer.setAlphaF(float(colour.alphaF() / layers));
  for (int i = layers; i >= 1; --i) {
    // The corner radius grows with the rectangle, which keeps the rounded corners of all layers
    // concentric.
    const double grow = radius * i / layers;
    painter.fillPath(windowShape(window.translated(offset).adjusted(-grow, -grow, grow, grow),
                                 windowCorner + grow),
                     layer);
  }
}

} // namespace

double AppWindowChrome::topBarHeight(AppScreenKind kind) {
  return kind == AppScreenKind::whatsapp ? WhatsAppTitleBar::height : ChromeBrowserTop::height;
}

QColor AppWindowChrome::contentBackground(AppScreenKind kind) {
  switch (kind) {
  case AppScreenKind::gmail:
    return ChromeColors::rgb(0xF8FAFD);
  case AppScreenKind::whatsapp:
    return ChromeColors::rgb(0xF7F5F3);
  case AppScreenKind::meet:
    return ChromeColors::rgb(0x202124);
  case AppScreenKind::claude:
    return ChromeColors::rgb(0x141414);
  }
  return {};
}

QRectF AppWindowChrome::contentRect(const QRectF& window, AppScreenKind kind) {
  // A window shorter than its bar gets an empty rectangle at its bottom edge instead of a negative
  // height: at 40 high under a 76 bar, the top moves by 40.
  return window.adjusted(0, std::min(topBarHeight(kind), window.height()), 0, 0);
}

void AppWindowChrome::paint(QPainter& painter, const QRectF& window, AppScreenKind kind,
                            const Content& content) {
  if (window.isEmpty())
    return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  windowShadow(painter, window, ChromeColors::black(0.32), 28, {0, 16});
  windowShadow(painter, window, ChromeColors::black(0.18), 1, {0, 0.5});

  painter.save();
  // Intersecting keeps a clip the caller has already set; replacing it would let the window draw
  // outside that.
  painter.setClipPath(windowShape(window, windowCorner), Qt::IntersectClip);
  const QRectF bar(window.topLeft(), QSizeF(window.width(), topBarHeight(kind)));
  if (kind == AppScreenKind::whatsapp)
    WhatsAppTitleBar::paint(painter, bar);
  else
    ChromeBrowserTop::paint(painter, bar, kind);
  const QRectF inside = contentRect(window, kind);
  painter.fillRect(inside, contentBackground(kind));
  // Calling an empty std::function throws, so without content just the background is drawn.
  if (content && !inside.isEmpty()) {
    painter.save();
    painter.setClipRect(inside, Qt::IntersectClip);
    content(painter, inside);
    painter.restore();
  }
  painter.restore();

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(ChromeColors::black(0.22), 0.5));
  // A pen 0.5 wide straddles its path, so an inset of 0.25 puts the stroke's outer side on the
  // window's edge. The highlight's inset of 0.75 places it directly inside this border.
  painter.drawPath(windowShape(window.adjusted(0.25, 0.25, -0.25, -0.25), windowCorner - 0.25));
  // The highlight along the top edge, fading out over the top 8% of the window.
  QLinearGradient fade(window.center().x(), window.top(), window.center().x(),
                       window.top() + 0.08 * window.height());
  fade.setColorAt(0, ChromeColors::white(0.55));
  fade.setColorAt(1, ChromeColors::white(0));
  painter.setPen(QPen(QBrush(fade), 0.5));
  painter.drawPath(windowShape(window.adjusted(0.75, 0.75, -0.75, -0.75), windowCorner - 0.75));
  painter.restore();
}

} // namespace orv
