/*
 * Paints the check mark and label from the elapsed time alone and keeps no animation state, so the
 * caller repaints with a growing time. Two separate curves drive them, which lets the label finish
 * (0.18 s) ahead of the mark (0.22 s).
 */
#include "app/notch/views/NotchPastedWing.h"

#include "app/dictation/take/TimingCurve.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {

double NotchPastedWing::paint(QPainter& p, const QRectF& row, double elapsed) const {
  // A frozen wing skips the curves and stands at its end state.
  const double checkIn = frozen ? 1
                                : (reduceMotion ? TimingCurve::easeOut(0.2)
                                                : TimingCurve::bezier(0.16, 1, 0.3, 1, 0.22))
                                      .progress(elapsed);
  const double labelIn =
      frozen ? 1 : TimingCurve::linear(reduceMotion ? 0.2 : 0.18).progress(elapsed);
  // With checkIn at 0.5 the scale is 0.8, so the 11 point mark is drawn 8.8 wide.
  const double scale = reduceMotion ? 1 : 0.6 + 0.4 * checkIn;
  const double glyph = 11;
  p.save();
  p.setOpacity(p.opacity() * std::clamp(checkIn, 0.0, 1.0));
  const QPointF c(row.left() + glyph / 2, row.center().y());
  SymbolGlyph::draw(
      p, "checkmark",
      QRectF(c.x() - glyph * scale / 2, c.y() - glyph * scale / 2, glyph * scale, glyph * scale),
      10 * scale, QFont::Bold, Palette::accent.dark);
  p.restore();
  const QFont font = Palette::font(10, QFont::DemiBold);
  const double width = QFontMetricsF(font).horizontalAdvance(label);
  p.save();
  p.setOpacity(p.opacity() * labelIn);
  p.setFont(font);
  p.setPen(QColor::fromRgbF(1, 1, 1, 0.9f));
  // The text starts after the full glyph width, so the growing mark does not push it; the spare
  // point is not in the returned width.
  p.drawText(QRectF(row.left() + glyph + 3, row.top(), width + 1, row.height()),
             Qt::AlignVCenter | Qt::AlignLeft, label);
  p.restore();
  return glyph + 3 + width;
}

} // namespace orv
