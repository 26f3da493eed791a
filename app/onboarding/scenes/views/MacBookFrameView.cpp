/*
 * Paints a laptop from back to front: shadow, lid, rim, bezel, the caller's screen, notch, glare,
 * base and groove. MacBookFrameGeometry supplies the measures for the given width, relative to the
 * laptop's corner, and frameRect moves them to the origin. The shadow is the costly part, so its
 * blurred picture is kept between calls, while everything else is drawn anew each time.
 */
#include "app/onboarding/scenes/views/MacBookFrameView.h"

#include "app/dictation/take/NotchPillShape.h"
#include "app/dictation/take/views/NotchPillShapePath.h"
#include "app/onboarding/scenes/MacBookFrameGeometry.h"
#include "app/onboarding/scenes/views/GaussianBlur.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

QRectF frameRect(const ScreenRect& r, QPointF origin) {
  return QRectF(r.x, r.y, r.width, r.height).translated(origin);
}

QColor frameGrey(double level, double opacity = 1) {
  return QColor::fromRgbF(float(level), float(level), float(level), float(opacity));
}

QLinearGradient frameVertical(const QRectF& r) {
  return QLinearGradient(r.topLeft(), r.bottomLeft());
}

// The one soft shadow under lid and base, blurred once per size and kept.
void frameShadow(QPainter& p, const MacBookFrameGeometry& g, QPointF origin) {
  // One picture is shared by all laptops drawn; a different key replaces it.
  static QImage cached;
  static double cachedWidth = -1;
  const double blur = g.shadowBlur();
  // Three standard deviations leave room for practically the whole blur, which treats everything
  // beyond the image as transparent. A smaller margin would cut the shadow off visibly.
  const double margin = 3 * blur;
  // The length of the transform's first row is the horizontal scale, even when rotated. It is
  // capped at 1, so enlarging the painter reuses the same picture.
  const double scale =
      std::min(1.0, std::hypot(p.worldTransform().m11(), p.worldTransform().m12()));
  // The width on the device is rounded to quarters: 200.1 becomes 800.4, then 800, then 200. Tiny
  // changes during an animation therefore don't cause a new blur.
  const double key = std::round(g.w * scale * 4) / 4;
  if (cached.isNull() || cachedWidth != key) {
    // The lower bound keeps the picture from shrinking to nothing when the scale is close to 0.
    const double k = std::max(scale, 0.05);
    cached = QImage(int(std::ceil((g.laptopWidth() + 2 * margin) * k)),
                    int(std::ceil((g.laptopHeight() + 2 * margin) * k)),
                    QImage::Format_ARGB32_Premultiplied);
    cached.fill(Qt::transparent);
    QPainter sp(&cached);
    sp.setRenderHint(QPainter::Antialiasing);
    sp.scale(k, k);
    // Coming after the scale, the margin is in layout units and shrinks along with the drawing.
    sp.translate(margin, margin);
    const QColor shade = frameGrey(0, 0.35);
    sp.fillPath(
        MacBookFrameView::cornerPath(frameRect(g.lid(), {}), g.lidTopRadius(), g.lidBottomRadius()),
        shade);
    sp.fillPath(MacBookFrameView::cornerPath(frameRect(g.base(), {}), 0, g.baseBottomRadius()),
                shade);
    // The painter must be finished before the blur works on the image's pixels directly.
    sp.end();
    // The blur counts in picture pixels, which are k times the layout units.
    GaussianBlur::apply(cached, blur * k);
    cachedWidth = key;
  }
  p.save();
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Stretches the picture back to its layout size, margins included. The downward offset is
  // applied here and is not part of the cached picture.
  p.drawImage(QRectF(origin.x() - margin, origin.y() - margin + g.shadowOffsetY(),
                     g.laptopWidth() + 2 * margin, g.laptopHeight() + 2 * margin),
              cached);
  p.restore();
}

void frameNotch(QPainter& p, const MacBookFrameGeometry& g, QPointF origin) {
  const QRectF notch = frameRect(g.notch(), origin);
  p.fillPath(NotchPillShapePath::path(NotchPillShape{g.notchEar(), g.notchCorner()}, notch),
             Qt::black);
  const QRectF cam = frameRect(g.camera(), origin);
  QRadialGradient lens(cam.center(), 0.6 * cam.width());
  lens.setColorAt(0, QColor("#1B2433"));
  lens.setColorAt(1, QColor("#07090D"));
  p.setPen(QPen(frameGrey(1, 0.07), 0.5));
  p.setBrush(lens);
  p.drawEllipse(cam);
}

} // namespace

// Runs clockwise from the top left, with each corner a quadratic curve that has the rectangle's
// corner as its control point. Radii are limited to half the shorter side so that curves can't
// overlap; a radius of 0 leaves a square corner.
QPainterPath MacBookFrameView::cornerPath(const QRectF& r, double top, double bottom) {
  top = std::clamp(top, 0.0, std::min(r.width(), r.height()) / 2);
  bottom = std::clamp(bottom, 0.0, std::min(r.width(), r.height()) / 2);
  QPainterPath path;
  path.moveTo(r.left() + top, r.top());
  path.lineTo(r.right() - top, r.top());
  path.quadTo(r.topRight(), QPointF(r.right(), r.top() + top));
  path.lineTo(r.right(), r.bottom() - bottom);
  path.quadTo(r.bottomRight(), QPointF(r.right() - bottom, r.bottom()));
  path.lineTo(r.left() + bottom, r.bottom());
  path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bottom));
  path.lineTo(r.left(), r.top() + top);
  path.quadTo(r.topLeft(), QPointF(r.left() + top, r.top()));
  path.closeSubpath();
  return path;
}

void MacBookFrameView::paint(QPainter& p, QPointF origin, double width, bool showsNotch,
                             const Screen& screen) {
  const MacBookFrameGeometry g{width};
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  frameShadow(p, g, origin);

  const QRectF lid = frameRect(g.lid(), origin);
  const QPainterPath lidPath = cornerPath(lid, g.lidTopRadius(), g.lidBottomRadius());
  QLinearGradient body = frameVertical(lid);
  body.setColorAt(0, frameGrey(0.2));
  body.setColorAt(1, frameGrey(0.1));
  p.fillPath(lidPath, body);
  // The rim, stroked inside the outline: half its width inset, clipped to the lid.
  const double rim = g.rimWidth();
  QLinearGradient rimFill = frameVertical(lid);
  rimFill.setColorAt(0, frameGrey(1, 0.34));
  rimFill.setColorAt(0.5, frameGrey(1, 0.08));
  rimFill.setColorAt(1, frameGrey(1, 0.14));
  p.save();
  p.setClipPath(lidPath);
  QPen rimPen(QBrush(rimFill), 2 * rim, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  rimPen.setMiterLimit(10);
  p.strokePath(lidPath, rimPen);
  p.restore();
  const double inset = g.bezelInset();
  // Taking the inset off the radii keeps the bezel's corners parallel to the lid's.
  p.fillPath(cornerPath(lid.adjusted(inset, inset, -inset, -inset),
                        std::max(0.0, g.lidTopRadius() - inset),
                        std::max(0.0, g.lidBottomRadius() - inset)),
             Qt::black);

  const QRectF scr = frameRect(g.screen(), origin);
  const QPainterPath screenPath = cornerPath(scr, g.screenTopRadius(), g.screenBottomRadius());
  p.save();
  // Intersecting keeps a clip the caller has already set in force.
  p.setClipPath(screenPath, Qt::IntersectClip);
  p.translate(scr.topLeft());
  // Calling an empty std::function would throw, so a missing screen leaves the black bezel fill
  // showing.
  if (screen)
    screen(p, scr.size());
  // The shift is undone by its opposite, not by a restore, so the screen callback has to leave the
  // painter's transform as it found it. The notch follows in laptop coordinates, above the content
  // and still within the screen's clip.
  p.translate(-scr.topLeft());
  if (showsNotch)
    frameNotch(p, g, origin);
  p.restore();
  QLinearGradient glare(scr.topLeft(),
                        QPointF(scr.left() + 0.55 * scr.width(), scr.top() + 0.5 * scr.height()));
  glare.setColorAt(0, frameGrey(1, 0.05));
  glare.setColorAt(1, frameGrey(1, 0));
  // Painted after the screen, so the shine lies over content and notch alike.
  p.fillPath(screenPath, glare);

  const QRectF base = frameRect(g.base(), origin);
  QLinearGradient baseFill = frameVertical(base);
  baseFill.setColorAt(0, frameGrey(0.24));
  baseFill.setColorAt(1, frameGrey(0.12));
  p.fillPath(cornerPath(base, 0, g.baseBottomRadius()), baseFill);
  p.fillRect(QRectF(base.left(), base.top(), base.width(), MacBookFrameGeometry::highlightHeight),
             frameGrey(1, 0.16));
  const QRectF groove = frameRect(g.groove(), origin);
  QLinearGradient grooveFill = frameVertical(groove);
  grooveFill.setColorAt(0, frameGrey(0, 0.7));
  grooveFill.setColorAt(1, frameGrey(0.09));
  p.fillPath(cornerPath(groove, 0, g.grooveRadius()), grooveFill);
  p.restore();
}

} // namespace orv
