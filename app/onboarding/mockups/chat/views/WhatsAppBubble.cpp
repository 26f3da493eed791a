/*
 * Measures and draws one message bubble with its time and, for outgoing messages, its ticks.
 * layout() decides whether the time shares the text's line or goes below wrapped text, and sizes
 * the bubble to match. bubbleRect() and paint() both call it with the row width, so the reported
 * frame and the drawn one agree. Nothing is cached: each call measures again from the current
 * fields.
 */
#include "app/onboarding/mockups/chat/views/WhatsAppBubble.h"

#include "app/onboarding/mockups/chat/WhatsAppBubbleMetrics.h"
#include "app/onboarding/mockups/chat/WhatsAppCapWidth.h"
#include "app/onboarding/mockups/chat/views/WhatsAppPalette.h"
#include "app/onboarding/mockups/chat/views/WhatsAppTicks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace orv {
namespace {

using M = WhatsAppBubbleMetrics;

// Measuring and drawing must share these two fonts, or the text would no longer match the bubble
// sized for it.
QFont bubbleTextFont() {
  return WhatsAppPalette::font(15.5);
}
QFont bubbleMetaFont() {
  return WhatsAppPalette::font(12);
}

// The text wrapped at `width` with the bubble's line spacing; its size.
QSizeF layOutWrapped(QTextLayout& layout, double width) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  double y = 0, widest = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition({0, y});
    widest = std::max(widest, line.naturalTextWidth());
    y += line.height() + M::lineSpacing;
  }
  layout.endLayout();
  // Each line added its spacing to y, so the last one's is taken off: three lines of 18 give 61.5
  // - 2.5 = 59. The height never falls below one line.
  const double lineHeight = QFontMetricsF(layout.font()).height();
  return {widest, std::max(y - M::lineSpacing, lineHeight)};
}

QSizeF metaSize(const WhatsAppBubble& b) {
  const QFontMetricsF metrics(bubbleMetaFont());
  const double when = metrics.horizontalAdvance(b.when);
  if (!b.out)
    return {when, metrics.height()};
  // An outgoing time also reserves room for the gap and the ticks: a time 40 wide takes 40 + 4 +
  // 16 = 60.
  return {when + M::metaSpacing + M::tickWidth, std::max(metrics.height(), M::tickHeight)};
}

// A rectangle with each physical corner rounded on its own.
QPainterPath cornerRounded(const QRectF& r, double tl, double tr, double br, double bl) {
  // Radii stop at half the shorter side, so that neighbouring corners cannot overlap in a very
  // small rectangle.
  const double limit = std::min(r.width(), r.height()) / 2;
  tl = std::min(tl, limit), tr = std::min(tr, limit), br = std::min(br, limit),
  bl = std::min(bl, limit);
  QPainterPath p;
  p.moveTo(r.left() + tl, r.top());
  p.lineTo(r.right() - tr, r.top());
  // Qt measures arc angles counter-clockwise from three o'clock, so a sweep of -90 follows the
  // clockwise outline.
  p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
  p.lineTo(r.right(), r.bottom() - br);
  p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  p.lineTo(r.left() + bl, r.bottom());
  p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  p.lineTo(r.left(), r.top() + tl);
  p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
  p.closeSubpath();
  return p;
}

} // namespace

WhatsAppBubble::Layout WhatsAppBubble::layout(double rowWidth) const {
  // The padding comes off the row before the cap applies: with a cap of 300, a row of 400 offers
  // 300 and a row of 200 offers 178. The width is set, so value() cannot throw; a row narrower
  // than the padding gives a negative width, raised to 0 where it is used.
  const double offered =
      WhatsAppCapWidth{cap}.offered({rowWidth - M::padLeading - M::padTrailing, {}}).width.value();
  const QSizeF meta = metaSize(*this);
  const QFontMetricsF metrics(bubbleTextFont());
  const double ideal = metrics.horizontalAdvance(text);
  Layout l;
  // With 300 offered and a time 60 wide, a text of 220 stays inline (294) and one of 230 does not
  // (304).
  l.inlineMeta = M::fitsInline(ideal, meta.width(), std::max(offered, 0.0));
  if (l.inlineMeta) {
    l.content = {ideal + M::inlineSpacing + meta.width(),
                 std::max(metrics.height(), meta.height())};
  } else {
    QTextLayout wrapped(text, bubbleTextFont());
    const QSizeF textSize = layOutWrapped(wrapped, std::max(offered, 0.0));
    // The bubble shrinks to its widest wrapped line, or to the time if that is wider, instead of
    // filling the offered width.
    l.content = {std::max(textSize.width(), meta.width()), textSize.height() + meta.height()};
  }
  l.bubble = l.content + QSizeF(M::padLeading + M::padTrailing, M::padTop + M::padBottom);
  return l;
}

QRectF WhatsAppBubble::bubbleRect(const QPointF& rowTopLeft, double rowWidth) const {
  const QSizeF size = layout(rowWidth).bubble;
  // Outgoing bubbles end at the row's trailing edge and incoming ones start at its leading edge;
  // the painting overload repeats this rule, so change both together.
  const double x = out ? rowTopLeft.x() + rowWidth - size.width() : rowTopLeft.x();
  return {QPointF(x, rowTopLeft.y()), size};
}

void WhatsAppBubble::paint(QPainter& p, const QPointF& rowTopLeft, double rowWidth) const {
  // Picks the tick colour from `read`; the overload below draws with whatever colour its caller
  // passes.
  paint(p, rowTopLeft, rowWidth, ticksColour(read));
}

void WhatsAppBubble::paint(QPainter& p, const QPointF& rowTopLeft, double rowWidth,
                           const QColor& ticks) const {
  const Layout l = layout(rowWidth);
  const double x = out ? rowTopLeft.x() + rowWidth - l.bubble.width() : rowTopLeft.x();
  const QRectF bubble(QPointF(x, rowTopLeft.y()), l.bubble);
  p.save();
  // The corners run clockwise from top left, so the tight radius of 3 is top right on outgoing
  // bubbles and top left on incoming ones.
  p.fillPath(out ? cornerRounded(bubble, 10, 3, 10, 10) : cornerRounded(bubble, 3, 10, 10, 10),
             out ? WhatsAppPalette::outgoing() : WhatsAppPalette::incoming());
  const QRectF content(bubble.left() + M::padLeading, bubble.top() + M::padTop, l.content.width(),
                       l.content.height());
  const QSizeF meta = metaSize(*this);
  const QFontMetricsF metrics(bubbleTextFont());
  p.setPen(WhatsAppPalette::text());
  QRectF metaBox;
  if (l.inlineMeta) {
    // Bottom edges aligned; the meta row drawn 2 points lower than laid out.
    p.setFont(bubbleTextFont());
    const QRectF line(content.left(), content.bottom() - metrics.height(),
                      metrics.horizontalAdvance(text), metrics.height());
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    metaBox = QRectF(content.right() - meta.width(), content.bottom() - meta.height(), meta.width(),
                     meta.height());
  } else {
    QTextLayout wrapped(text, bubbleTextFont());
    // The size is already known, so the result is ignored; this call only positions the lines for
    // draw().
    layOutWrapped(wrapped, content.width());
    wrapped.draw(&p, content.topLeft());
    metaBox = QRectF(content.right() - meta.width(), content.bottom() - meta.height(), meta.width(),
                     meta.height());
  }
  // Moves only the drawing: the bubble's size is unchanged, and the gap under the time shrinks
  // from 7 to 5.
  metaBox.translate(0, 2);
  const QFontMetricsF metaMetrics(bubbleMetaFont());
  p.setFont(bubbleMetaFont());
  p.setPen(WhatsAppPalette::bubbleMeta());
  const double whenWidth = metaMetrics.horizontalAdvance(when);
  p.drawText(QRectF(metaBox.left(), metaBox.center().y() - metaMetrics.height() / 2, whenWidth,
                    metaMetrics.height()),
             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, when);
  // The ticks fill the trailing space that metaSize() reserved for outgoing messages, centred on
  // the same middle as the time.
  if (out)
    WhatsAppTicks::paint(p,
                         QRectF(metaBox.right() - M::tickWidth,
                                metaBox.center().y() - M::tickHeight / 2, M::tickWidth,
                                M::tickHeight),
                         ticks);
  p.restore();
}

QColor WhatsAppBubble::ticksColour(bool read) {
  return read ? WhatsAppPalette::readTicks() : WhatsAppPalette::secondary();
}

} // namespace orv
