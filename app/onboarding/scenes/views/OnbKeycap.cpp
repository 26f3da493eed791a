/*
 * Draws a key in two stages: look() turns press and light amounts into colours and offsets, and
 * paint() renders them from back to front as side, glow, face, border, glyph and legend. Because
 * the amounts may be fractions, a caller can animate a press by passing intermediate values.
 * Layout size depends only on `wide`, so a moving key doesn't shift its neighbours.
 */
#include "app/onboarding/scenes/views/OnbKeycap.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {
namespace {

QColor keyMix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                          float(a.greenF() + (b.greenF() - a.greenF()) * t),
                          float(a.blueF() + (b.blueF() - a.blueF()) * t),
                          float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QPainterPath keyShape(const QRectF& r) {
  QPainterPath path;
  path.addRoundedRect(r, 9, 9);
  return path;
}

} // namespace

OnbKeycap OnbKeycap::hotkey(const HotkeyNames& keys, bool down, bool live, const QColor& lime) {
  const bool fnKey = keys.fnIsFnKey();
  return OnbKeycap{
      QString::fromStdString(keys.fn()), fnKey ? "globe" : "", down, live, !fnKey, lime};
}

OnbKeycap::Look OnbKeycap::look(double pressed, double lit) const {
  const QColor idleInk("#E8E8EE");
  // Light is mixed in last and wins over the press: a fully lit key has black ink whether it is
  // down or not.
  const QColor ink = keyMix(keyMix(idleInk, lime, pressed), Qt::black, lit);
  const QColor border = keyMix(QColor::fromRgbF(1, 1, 1, 0.18f), lime, std::max(pressed, lit));
  // Before scaling, the two offsets add up to 4, so the side's lower edge stays put while the face
  // sinks. Half pressed, the side is 2.5 below the face, the key is 1.5 lower and its scale is
  // 0.98.
  return {lit, border, ink, 0.45 * pressed, 4 - 3 * pressed, 3 * pressed, 1 - 0.04 * pressed};
}

void OnbKeycap::paint(QPainter& p, QPointF topLeft, const Look& l) const {
  const QRectF frame(topLeft, QSizeF(width(), height));
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = frame.center();
  p.translate(centre + QPointF(0, l.keyOffset));
  p.scale(l.scale, l.scale);
  p.translate(-centre);
  // The side under the face.
  p.fillPath(keyShape(frame.translated(0, l.baseOffset)), Qt::black);
  // The glow: rings of the accent fading out over 8 points.
  if (l.glowOpacity > 0) {
    constexpr int rings = 6;
    // The rings are filled shapes that overlap, so the colour builds up towards the key. Spreads
    // run from 8 down to about 1.33 points, each at a sixth of the glow opacity, or 0.075 when
    // fully pressed.
    for (int i = rings; i >= 1; --i) {
      const double spread = 8.0 * i / rings;
      QColor glow = lime;
      glow.setAlphaF(float(l.glowOpacity / rings));
      p.fillPath(keyShape(frame.adjusted(-spread, -spread, spread, spread)), glow);
    }
  }
  QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
  gradient.setColorAt(0, keyMix(QColor("#303036"), lime, l.liveMix));
  gradient.setColorAt(1, keyMix(QColor("#202025"), lime, l.liveMix));
  p.fillPath(keyShape(frame), gradient);
  p.setPen(QPen(l.border, 1.2));
  p.setBrush(Qt::NoBrush);
  // Insetting by half the pen width keeps the line within the face, and the radius drops from 9 to
  // 8.4 to stay concentric.
  p.drawRoundedRect(frame.adjusted(0.6, 0.6, -0.6, -0.6), 8.4, 8.4);
  const QRectF content = frame.adjusted(8, 6, -8, -6);
  const QRectF glyphBox(content.right() - 12, content.top(), 12, 12);
  if (glyph == "command")
    paintCommandGlyph(p, glyphBox.adjusted(1.5, 1.5, -1.5, -1.5), l.ink);
  else if (!glyph.empty())
    SymbolGlyph::draw(p, glyph, glyphBox, 10, QFont::DemiBold, l.ink);
  p.setFont(Palette::font(11, QFont::DemiBold));
  p.setPen(l.ink);
  p.drawText(content, Qt::AlignLeft | Qt::AlignBottom, label);
  p.restore();
}

void OnbKeycap::paintCommandGlyph(QPainter& p, const QRectF& box, const QColor& color) {
  // A square whose sides run on into a loop at each corner.
  const double side = std::min(box.width(), box.height());
  // Square and loops together fill the box: a side of 9 gives loops 2.7 across and a square of
  // 3.6, and 3.6 + 2 × 2.7 = 9.
  const double loop = side * 0.3;
  const QRectF inner = QRectF(0, 0, side - 2 * loop, side - 2 * loop);
  const QRectF square(box.center() - inner.center(), inner.size());
  QPainterPath path;
  path.addRect(square);
  for (const QPointF& corner :
       {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()}) {
    // Pushes each loop's centre diagonally outwards from the square.
    const double dx = corner.x() < square.center().x() ? -loop / 2 : loop / 2;
    const double dy = corner.y() < square.center().y() ? -loop / 2 : loop / 2;
    path.addEllipse(corner + QPointF(dx, dy), loop / 2, loop / 2);
  }
  p.save();
  p.setPen(QPen(color, std::max(1.0, side * 0.11)));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.restore();
}

} // namespace orv
