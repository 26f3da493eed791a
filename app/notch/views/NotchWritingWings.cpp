/*
 * Draws the moving parts of the writing state from a single time value. paint() asks time() once
 * and hands the result to the dots, the label and the sweep, so they stay in step within a frame.
 * An empty time means stillness: dots and label are drawn at rest and the sweep is left out.
 */
#include "app/notch/views/NotchWritingWings.h"

#include "app/dictation/take/views/NotchPillShapePath.h"
#include "app/dictation/take/views/Palette.h"
#include "app/notch/NotchWingsMotion.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace orv {
namespace {

void paintDots(QPainter& p, const QRectF& frame, std::optional<double> t) {
  if (frame.width() <= 0)
    return;
  const QColor accent = Palette::accent.dark;
  p.save();
  p.setPen(Qt::NoPen);
  for (int i = 0; i < NotchWingsMotion::barCount; ++i) {
    const double h = 6 * NotchWingsMotion::dotScale(i, t);
    // Centred on the row, so a bar grows up and down alike.
    const QRectF bar(frame.left() + i * 7, frame.center().y() - h / 2, 3, h);
    p.setOpacity(NotchWingsMotion::dotOpacity(i, t));
    p.setBrush(accent);
    p.drawRoundedRect(bar, 1.5, 1.5);
  }
  p.restore();
}

void paintShimmer(QPainter& p, const QRectF& frame, std::optional<double> t) {
  if (frame.width() <= 0)
    return;
  const QString text = "Writing";
  const QFont font = Palette::font(10, QFont::DemiBold);
  const double w = QFontMetricsF(font).horizontalAdvance(text);
  const QRectF box(frame.right() - w, frame.top(), w, frame.height());
  p.save();
  p.setFont(font);
  // Without a time the word is drawn once in solid white. Otherwise a dim copy at 0.35 goes down
  // first and the gradient pen brightens the letters over it, so the word stays readable between
  // two passes of the band.
  if (!t) {
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignVCenter | Qt::AlignRight, text);
    p.restore();
    return;
  }
  p.setPen(QColor::fromRgbF(1, 1, 1, 0.35f));
  p.drawText(box, Qt::AlignVCenter | Qt::AlignRight, text);
  // A band of white, one text width either side of its peak, repeating every two widths.
  const double width = std::max(w, 1.0);
  const double peak = box.left() + NotchWingsMotion::shimmerOffset(*t, w);
  QLinearGradient band(peak - width, 0, peak + width, 0);
  band.setSpread(QGradient::RepeatSpread);
  band.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0));
  band.setColorAt(0.5, Qt::white);
  band.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
  p.setPen(QPen(QBrush(band), 1));
  p.drawText(box, Qt::AlignVCenter | Qt::AlignRight, text);
  p.restore();
}

void paintSweep(QPainter& p, const QRectF& pill, double t) {
  const auto sweep = NotchWingsMotion::writingSweep(t, pill.width());
  if (sweep.length <= 0)
    return;
  const QColor accent = Palette::accent.dark;
  QColor clear = accent;
  clear.setAlphaF(0);
  const QRectF line(pill.left() + sweep.x, pill.bottom() - 2, sweep.length, 2);
  QLinearGradient g(line.left(), 0, line.right(), 0);
  g.setColorAt(0, clear);
  g.setColorAt(0.5, accent);
  g.setColorAt(1, clear);
  p.save();
  // The clip keeps the line, 2 high on the bottom edge, inside the pill's rounded outline.
  p.setClipPath(NotchPillShapePath::path({8, 10}, pill), Qt::IntersectClip);
  p.fillRect(line, g);
  p.restore();
}

} // namespace

std::optional<double> NotchWritingWings::time(TimePoint now) const {
  if (reduceMotion)
    return std::nullopt;
  if (frozenAt)
    return frozenAt;
  return toSeconds(now - start);
}

void NotchWritingWings::paint(QPainter& p, const QRectF& pill, TimePoint now) const {
  const std::optional<double> t = time(now);
  // For a pill of 320 over a notch of 200 the side is 60: the dots get 38 from x = 22, the label
  // 40 from x = 260, ending 20 short of the right edge. A pill narrower than the notch gives
  // widths of 0, and both helpers return at once.
  const double side = (pill.width() - notchWidth) / 2;
  const double dotsWidth = side < 0 ? 0 : std::max(0.0, side - 22);
  const double labelWidth = side < 0 ? 0 : std::max(0.0, side - 20);
  paintDots(p, QRectF(pill.left() + 22, pill.top(), dotsWidth, pill.height()), t);
  paintShimmer(p,
               QRectF(pill.left() + (side < 0 ? pill.width() : pill.width() - side), pill.top(),
                      labelWidth, pill.height()),
               t);
  if (t)
    paintSweep(p, pill, *t);
}

} // namespace orv
