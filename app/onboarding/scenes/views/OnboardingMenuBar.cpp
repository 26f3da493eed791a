/*
 * Paints a mock menu bar from both ends towards the middle. Two cursors carry the layout: one
 * starts at the left padding and moves right past each item, the other starts at the right padding
 * and moves left, so the right-hand items are drawn in reverse of their reading order. The words
 * come from texts by position, and the glyph functions draw in the box and pen colour that paint
 * sets up for them.
 */
#include "app/onboarding/scenes/views/OnboardingMenuBar.h"

#include "app/onboarding/scenes/OnboardingDesktopGeometry.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

constexpr double menuPadding = 11.4;

QFont menuBarFont(double size, QFont::Weight weight) {
  QFont f;
  f.setPointSizeF(size);
  f.setWeight(weight);
  return f;
}

// Our own small glyphs for the bar, drawn in a box of the glyph's point size.
void menuActivities(QPainter& p, const QRectF& b) {
  // The desktop's workspace indicator: the current workspace as a pill, two more as dots.
  p.save();
  // The glyph's colour arrives in the pen, so the brush has to copy it before the next line
  // replaces the pen; a pen set from Qt::NoPen reports black.
  p.setBrush(p.pen().color());
  p.setPen(Qt::NoPen);
  const double h = 0.42 * b.height(), y = b.center().y() - h / 2;
  p.drawRoundedRect(QRectF(b.left(), y, 0.5 * b.width(), h), h / 2, h / 2);
  for (double x : {0.66, 0.9})
    p.drawEllipse(QPointF(b.left() + x * b.width(), b.center().y()), h / 2, h / 2);
  p.restore();
}

void menuBattery(QPainter& p, const QRectF& b) {
  // The shell takes 86 % of the width to leave room for the terminal. In a box 16 wide it ends at
  // 13.76, and the terminal spans 14.26 to 15.06.
  const QRectF shell(b.left(), b.center().y() - 0.27 * b.height(), 0.86 * b.width(),
                     0.54 * b.height());
  p.save();
  p.setPen(QPen(p.pen().color(), 0.6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(shell, 1.4, 1.4);
  p.fillRect(shell.adjusted(1, 1, -1, -1), p.pen().color());
  p.fillRect(QRectF(shell.right() + 0.5, shell.center().y() - 0.9, 0.8, 1.8), p.pen().color());
  p.restore();
}

void menuWifi(QPainter& p, const QRectF& b) {
  p.save();
  p.setPen(QPen(p.pen().color(), 0.09 * b.height(), Qt::SolidLine, Qt::RoundCap));
  const QPointF c(b.center().x(), b.bottom() - 0.12 * b.height());
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: starting at
  // 45 and sweeping 90 gives the upper quarter of each ellipse, all three centred on the dot.
  for (double r : {0.25, 0.5, 0.75})
    p.drawArc(QRectF(c.x() - r * b.width() / 2 * 1.3, c.y() - r * b.height(), r * b.width() * 1.3,
                     2 * r * b.height()),
              45 * 16, 90 * 16);
  p.setBrush(p.pen().color());
  p.drawEllipse(c, 0.06 * b.height(), 0.06 * b.height());
  p.restore();
}

void menuSearch(QPainter& p, const QRectF& b) {
  p.save();
  p.setPen(QPen(p.pen().color(), 0.1 * b.height(), Qt::SolidLine, Qt::RoundCap));
  const double r = 0.3 * b.height();
  const QPointF c(b.left() + 0.42 * b.width(), b.top() + 0.42 * b.height());
  p.drawEllipse(c, r, r);
  // The handle starts 0.7 r right and 0.7 r down, about 0.99 r from the centre, so it meets the
  // ring without entering the lens.
  p.drawLine(c + QPointF(0.7 * r, 0.7 * r),
             QPointF(b.right() - 0.1 * b.width(), b.bottom() - 0.1 * b.height()));
  p.restore();
}

void menuSwitches(QPainter& p, const QRectF& b) {
  p.save();
  p.setPen(QPen(p.pen().color(), 0.08 * b.height()));
  const double h = 0.3 * b.height();
  for (int i = 0; i < 2; ++i) {
    // The two tracks cover 0.12 to 0.42 and 0.56 to 0.86 of the height; the upper knob rests at
    // the left end, the lower one at the right.
    const QRectF track(b.left(), b.top() + (0.12 + 0.44 * i) * b.height(), b.width(), h);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(track, h / 2, h / 2);
    p.setBrush(p.pen().color());
    const double knobX = i == 0 ? track.left() + h / 2 : track.right() - h / 2;
    p.drawEllipse(QPointF(knobX, track.center().y()), h / 2 - 0.4, h / 2 - 0.4);
  }
  p.restore();
}

} // namespace

// The order is a contract with paint, which takes entry 0 as the bold name, 1 to 5 as menu titles
// and 6 as the clock; an entry added or moved here needs those indices changed too.
QStringList OnboardingMenuBar::texts(const QString& appName) {
  return {appName,
          "File",
          "Edit",
          "View",
          "Window",
          "Help",
          QCoreApplication::translate("OnboardingMenuBar", "Wed 1 Oct  9:41 am")};
}

void OnboardingMenuBar::paint(QPainter& p, const QString& appName) {
  using Desk = OnboardingDesktopGeometry;
  constexpr double t = baseTextSize;
  const QRectF bar(0, 0, Desk::canvasWidth, Desk::menuBarHeight);
  p.save();
  // The system's translucent material has no counterpart here: a translucent grey under the
  // black tint stands in for it.
  p.fillRect(bar, QColor::fromRgbF(0.5f, 0.5f, 0.55f, 0.35f));
  p.fillRect(bar, QColor::fromRgbF(0, 0, 0, 0.22f));
  const QColor ink = QColor::fromRgbF(1, 1, 1, 0.96f);
  const double mid = bar.center().y();
  // Moves the cursor x as well as drawing. From the right the width comes off before drawing and
  // the spacing after: a word 20 wide with x at 700 is drawn at 680 and leaves x at about 670.85.
  auto drawText = [&](double& x, const QString& text, const QFont& font, bool fromRight) {
    const double width = QFontMetricsF(font).horizontalAdvance(text);
    if (fromRight)
      x -= width;
    const QRectF box(x, 0, width, bar.height());
    p.setFont(font);
    p.setPen(QColor::fromRgbF(0, 0, 0, 0.25f)); // the soft shadow
    p.drawText(box.translated(0, 0.3), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.setPen(ink);
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    if (!fromRight)
      x += width + spacing;
    else
      x -= spacing;
  };
  // The glyph's box is size high and size times aspect wide, centred on the bar's middle line, so
  // glyphs of different sizes still line up.
  auto drawGlyph = [&](double& x, double size, double aspect, auto glyph, bool fromRight) {
    const double width = size * aspect;
    if (fromRight)
      x -= width;
    p.setPen(ink);
    glyph(p, QRectF(x, mid - size / 2, width, size));
    x = fromRight ? x - spacing : x + width + spacing;
  };
  double x = menuPadding;
  drawGlyph(x, t, 1.6, menuActivities, false);
  const QStringList words = texts(appName);
  drawText(x, words[0], menuBarFont(t, QFont::Bold), false);
  for (int i = 1; i <= 5; ++i)
    drawText(x, words[i], menuBarFont(t, QFont::Normal), false);
  // QRectF's right edge is left plus width, so with a canvas 760 wide this cursor starts at 748.6.
  double right = bar.right() - menuPadding;
  drawText(right, words[6], menuBarFont(t, QFont::Normal), true);
  drawGlyph(right, 0.95 * t, 1.3, menuSwitches, true);
  drawGlyph(right, 0.95 * t, 1.0, menuSearch, true);
  drawGlyph(right, t, 1.3, menuWifi, true);
  drawGlyph(right, 1.15 * t, 1.9, menuBattery, true);
  p.restore();
}

} // namespace orv
