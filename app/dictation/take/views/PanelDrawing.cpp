/*
 * Draws the small pieces the panel is built from and, in the same pass, records where the
 * pressable or readable ones sit. Drawing goes to the shared painter `p`, while targets are
 * appended to a list owned elsewhere. `openGroup` links the two: targets added between
 * `beginGroup` and `endGroup` carry the group's index as their parent, so those calls must be
 * paired and nested.
 */
#include "app/dictation/take/views/PanelDrawing.h"

#include "app/dictation/take/TimingCurve.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "platform/screens/ReduceMotion.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace orv {

double PanelDrawing::textWidth(const QString& text, const QFont& font) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

double PanelDrawing::text(const QRectF& rect, const QString& text, const QFont& font,
                          const QColor& colour, int maxLines, Qt::Alignment align) const {
  // Wrapped text starts at the rectangle's top left and is not cut at its bottom edge; `align`
  // applies to the single-line case.
  const QFontMetricsF metrics(font);
  p.setFont(font);
  p.setPen(colour);
  if (maxLines <= 1) {
    p.drawText(rect, int(align), metrics.elidedText(text, Qt::ElideRight, rect.width()));
    return metrics.height();
  }
  QTextLayout layout(text, font);
  layout.beginLayout();
  double y = rect.top();
  int lines = 0;
  QString rest;
  while (lines < maxLines) {
    QTextLine line = layout.createLine();
    if (!line.isValid())
      break;
    line.setLineWidth(rect.width());
    const int start = line.textStart();
    // The last allowed line takes all the remaining text instead of its own wrapped share, so the
    // elision below can show that something was cut. With `maxLines` 3, two lines wrap normally
    // and the third gets the rest.
    if (lines == maxLines - 1) {
      rest = text.mid(start);
      break;
    }
    line.setPosition(QPointF(rect.left(), y));
    p.drawText(QPointF(rect.left(), y + metrics.ascent()),
               text.mid(start, line.textLength()).trimmed());
    y += metrics.lineSpacing();
    ++lines;
  }
  layout.endLayout();
  if (!rest.isEmpty()) {
    p.drawText(QPointF(rect.left(), y + metrics.ascent()),
               metrics.elidedText(rest.simplified(), Qt::ElideRight, rect.width()));
    y += metrics.lineSpacing();
  }
  return y - rect.top();
}

void PanelDrawing::addTarget(const QRectF& rect, std::function<void()> action, const QString& help,
                             const QString& name, bool enabled) const {
  targets.push_back({rect, std::move(action), help, name, enabled, openGroup});
}

void PanelDrawing::beginGroup(const QRectF& rect, const QString& name, bool keepChildren) const {
  // The group records the group around it as its parent before becoming the open one. With four
  // targets already listed it gets index 4, and its children store 4. An index stays valid when
  // the vector reallocates, where a pointer would not.
  targets.push_back({rect, nullptr, {}, name, true, openGroup, keepChildren});
  openGroup = int(targets.size()) - 1;
}

void PanelDrawing::endGroup() const {
  if (openGroup >= 0)
    openGroup = targets[size_t(openGroup)].parent;
}

QRectF PanelDrawing::accentPill(double right, double centreY, std::string_view symbol,
                                const QString& word, double spacing) const {
  const QFont wordFont = Palette::font(11, QFont::DemiBold);
  // Padding, symbol, gap, word, padding: a 30-point word with spacing 6 gives 12 + 10 + 6 + 30 +
  // 12 = 70.
  const double width = 12 + 10 + spacing + textWidth(word, wordFont) + 12;
  const QRectF capsule(right - width, centreY - 14, width, 28);
  QPainterPath path;
  path.addRoundedRect(capsule, 14, 14);
  p.fillPath(path, Palette::accent.resolved(dark));
  SymbolGlyph::draw(p, symbol, QRectF(capsule.left() + 12, capsule.top(), 10, 28), 10, QFont::Bold,
                    Qt::black);
  // The text rectangle is deliberately wider than the word, so rounding cannot elide it; left
  // alignment keeps the surplus invisible.
  text(QRectF(capsule.left() + 12 + 10 + spacing, capsule.top(), width, 28), word, wordFont,
       Qt::black);
  return capsule;
}

void PanelDrawing::roundControl(const QRectF& circle, std::string_view symbol, double points,
                                QFont::Weight weight, const QColor& glyph, const QColor& fill,
                                double opacity) const {
  p.save();
  // Multiplies the opacity already set, so a control stays dimmed inside a dimmed drawing.
  p.setOpacity(p.opacity() * opacity);
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(circle);
  SymbolGlyph::draw(p, symbol, circle, points, weight, glyph);
  p.restore();
}

void PanelDrawing::bars(const QRectF& area, const MiniWaveformLevels& levels,
                        const MiniWaveformMetrics& m, const QColor& tint,
                        double appearedSeconds) const {
  drawBars(p, area, levels, m, tint, appearedSeconds);
}

void PanelDrawing::drawBars(QPainter& p, const QRectF& area, const MiniWaveformLevels& levels,
                            const MiniWaveformMetrics& m, const QColor& tint,
                            double appearedSeconds) {
  const int n = std::clamp(m.barCount, 0, MiniWaveformLevels::capacity);
  // There is one gap fewer than bars; the `max` keeps zero bars from giving a negative width.
  const double total = n * m.barWidth + std::max(0, n - 1) * m.barSpacing;
  double x = area.center().x() - total / 2;
  static const bool snapshot = QCoreApplication::arguments().contains("--ui-snapshot");
  const bool still = snapshot || ReduceMotion::isOn();
  const auto entrance = TimingCurve::spring(0.28, 0.8);
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(tint);
  for (int i = 0; i < n; ++i, x += m.barWidth + m.barSpacing) {
    // Each bar starts 12 ms after the one to its left, so bar 10 trails bar 0 by 0.12 s. Snapshots
    // and reduced motion skip straight to full size.
    const double scale = still ? 1 : entrance.progress(appearedSeconds - i * 0.012);
    const double h = levels.barHeight(i, m) * scale;
    const double w = m.barWidth * scale;
    // Width and height shrink by the same factor around the bar's fixed slot, so it grows from its
    // centre without moving its neighbours.
    const QRectF bar(x + (m.barWidth - w) / 2, area.center().y() - h / 2, w, h);
    p.drawRoundedRect(bar, w / 2, w / 2);
  }
  p.restore();
}

} // namespace orv
