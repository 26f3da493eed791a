/*
 * Measures and paints the chat message box from a plain state value, keeping no state between
 * calls. The size comes from the laid-out text, and painting calls the same measurement, so the
 * box grows with the text and the controls stay at its bottom edge. Painting goes from back to
 * front: shadow, glow, fill, border, text, then controls. Text is measured and drawn with the same
 * font, width, spacing and caret format, and these must change together or the text stops fitting
 * its box.
 */
#include "app/onboarding/mockups/claude/views/ClaudeComposer.h"

#include "app/onboarding/mockups/claude/views/ClaudeCaret.h"
#include "app/onboarding/mockups/claude/views/ClaudeColors.h"
#include "app/onboarding/mockups/claude/views/ClaudeSymbol.h"
#include "app/onboarding/mockups/claude/views/ClaudeText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {
namespace {

constexpr double composerLineSpacing = 5;
constexpr double composerTextTop = 14 + 2;
constexpr double composerTextLeft = 16 + 2;
const QString composerCaretGlyph = QStringLiteral("\u200A|");

QFont composerFont() {
  return ClaudeText::font(16, QFont::Normal);
}

// The typed text and its caret glyph: the glyph is always there so that blinking (its colour
// alone) never moves the text.
QList<QTextLayout::FormatRange> composerCaretFormat(const QString& typed, bool visible) {
  QTextCharFormat glyph;
  glyph.setFont(ClaudeText::font(17, QFont::Thin));
  glyph.setForeground(visible ? ClaudeColors::title() : QColor(Qt::transparent));
  // The range is counted in QString units, not in the bytes of the std::string, so it starts right
  // after text such as "né" at 2, and covers the glyph's two units, the hair space and the bar.
  return {{static_cast<int>(typed.size()), static_cast<int>(composerCaretGlyph.size()), glyph}};
}

// Empty text is measured as a single placeholder line. Otherwise the caret glyph is measured along
// with the text, since it can push the last word onto a new line; passing `true` is harmless
// because visibility changes only the colour.
double composerTextHeight(const ClaudeComposer& c) {
  if (c.isEmpty())
    return QFontMetricsF(composerFont()).height();
  const QString typed = QString::fromStdString(c.state.typed);
  return ClaudeText::size(typed + composerCaretGlyph, composerFont(), ClaudeComposer::textWidth,
                          composerLineSpacing, composerCaretFormat(typed, true))
      .height();
}

QPainterPath composerBox(const QRectF& r) {
  QPainterPath p;
  p.addRoundedRect(r, 18, 18);
  return p;
}

double composerSymbolWidth(const QString& text, const QFont& font) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

// Lays the row out from both ends: the plus and mode switch from the left, the rest from the
// right, with `right` as the edge still free. With the row ending at 628, the send button takes
// 596 to 628, the waveform group 558 to 588, the microphone 518 to 550, and the model label ends
// at 510. Docked, everything after the missing button sits 40 further right.
void composerControls(QPainter& p, const ClaudeComposer& c, const QRectF& row, double send) {
  const double mid = row.center().y();
  ClaudeSymbol::draw(p, "plus", QRectF(row.left(), mid - 16, 32, 32), 15, QFont::Normal,
                     ClaudeColors::icon());
  const QFont label = ClaudeText::font(14, QFont::Normal);
  if (!c.docked) {
    // The mode switch: "Chat" selected, "Cowork" not.
    const double chatW = composerSymbolWidth(QStringLiteral("Chat"), label) + 20;
    const double coworkW = composerSymbolWidth(QStringLiteral("Cowork"), label) + 20;
    const double h = QFontMetricsF(label).height() + 8;
    // The track is 2 larger than the segments on each side, so the selected fill shows a rim of
    // it.
    const QRectF track(row.left() + 40, mid - h / 2 - 2, chatW + coworkW + 4, h + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(ClaudeColors::divider());
    p.drawRoundedRect(track, 8, 8);
    const QRectF chat(track.left() + 2, track.top() + 2, chatW, h);
    p.setBrush(ClaudeColors::segment());
    p.drawRoundedRect(chat, 6, 6);
    p.setFont(label);
    p.setPen(ClaudeColors::title());
    p.drawText(chat, Qt::AlignCenter, QStringLiteral("Chat"));
    p.setPen(ClaudeColors::secondary());
    p.drawText(QRectF(chat.right(), chat.top(), coworkW, h), Qt::AlignCenter,
               QStringLiteral("Cowork"));
  }
  double right = row.right();
  if (!c.docked) {
    const QRectF button(right - 32, mid - 16, 32, 32);
    p.save();
    // Multiplying keeps a fade already set on the painter. Only the opacity follows `send`, so the
    // button's place stays reserved at 0 and its neighbours do not shift as it fades in.
    p.setOpacity(p.opacity() * send);
    p.setPen(Qt::NoPen);
    p.setBrush(ClaudeColors::send());
    p.drawRoundedRect(button, 8, 8);
    ClaudeSymbol::draw(p, "arrow.up", button, 13, QFont::Bold, Qt::white);
    p.restore();
    right = button.left() - 8;
  }
  ClaudeSymbol::draw(p, "chevron.down", QRectF(right - 10, mid - 5, 10, 10), 9, QFont::Medium,
                     ClaudeColors::icon());
  ClaudeSymbol::draw(p, "waveform", QRectF(right - 12 - 18, mid - 9, 18, 18), 15, QFont::Normal,
                     ClaudeColors::icon());
  right -= 30 + 8;
  ClaudeSymbol::draw(p, "mic", QRectF(right - 32, mid - 16, 32, 32), 15, QFont::Normal,
                     ClaudeColors::icon());
  right -= 32 + 8;
  // The trailing space in the model name is the gap between the two labels, which are drawn
  // separately because their colours differ.
  const QString model = QStringLiteral("Fable 5.1 "), qualifier = QStringLiteral("Medium");
  const double qualifierW = composerSymbolWidth(qualifier, label);
  const double modelW = composerSymbolWidth(model, label);
  p.setFont(label);
  p.setPen(ClaudeColors::secondary());
  p.drawText(QRectF(right - qualifierW, row.top(), qualifierW + 1, row.height()),
             Qt::AlignLeft | Qt::AlignVCenter, qualifier);
  p.setPen(ClaudeColors::foreground());
  p.drawText(QRectF(right - qualifierW - modelW, row.top(), modelW + 1, row.height()),
             Qt::AlignLeft | Qt::AlignVCenter, model);
}

} // namespace

QString ClaudeComposer::placeholder() const {
  return docked ? QStringLiteral("Reply to Claude\u2026")
                : QStringLiteral("How can I help you today?");
}

QSizeF ClaudeComposer::size() const {
  // The text area is at least 44 tall, which gives 14 + 44 + 32 + 10 = 100. Text taller than 32
  // makes the box grow: a height of 60 gives 14 + 72 + 42 = 128.
  return {width, 14 + std::max(44.0, composerTextHeight(*this) + 12) + 32 + 10};
}

void ClaudeComposer::paint(QPainter& p, QPointF topLeft) const {
  // Docked overrides even an explicit `lit`. Otherwise a negative value falls back to the state,
  // and a value from 0 up is taken as the fade.
  const double litNow = docked ? 0 : (lit < 0 ? (isLit() ? 1 : 0) : lit);
  const double sendNow = send < 0 ? (showsSend() ? 1 : 0) : send;
  const QRectF box(topLeft, size());
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // The drop shadow and, while lit, the accent glow, drawn as soft rings around the box.
  p.setPen(Qt::NoPen);
  // Each pass fills a whole box moved down by 4, so the passes add up towards the edge. The
  // largest reaches 7 below and 3 to each side, but its top lies 1 inside the box, so no shadow
  // shows above.
  for (int i = 1; i <= 3; ++i)
    p.fillPath(composerBox(box.adjusted(-i, -i + 4, i, i + 4)), QColor(0, 0, 0, 20));
  // The glow fades outwards in rings, 0.16 strong in all at full light.
  for (int i = 1; litNow > 0 && i <= 5; ++i)
    p.strokePath(composerBox(box.adjusted(-2 * i, -2 * i, 2 * i, 2 * i)),
                 QPen(ClaudeColors::rgb(0xD97757, 0.16 * litNow * (6 - i) / 15), 2));
  p.fillPath(composerBox(box), ClaudeColors::box());
  const QColor off = ClaudeColors::border(), on = ClaudeColors::borderLit();
  // Mixes the two border colours channel by channel, so a `litNow` of 0.5 gives the midpoint; from
  // 1 up the lit colour is used as it is.
  const QColor border =
      litNow >= 1 ? on
                  : QColor::fromRgbF(float(off.redF() + (on.redF() - off.redF()) * litNow),
                                     float(off.greenF() + (on.greenF() - off.greenF()) * litNow),
                                     float(off.blueF() + (on.blueF() - off.blueF()) * litNow));
  // The half-unit inset puts the 1-wide stroke wholly inside the box instead of straddling its
  // edge.
  p.strokePath(composerBox(box.adjusted(0.5, 0.5, -0.5, -0.5)), QPen(border, 1));
  const QPointF text(box.left() + composerTextLeft, box.top() + composerTextTop);
  if (isEmpty()) {
    const QFont font = composerFont();
    p.setFont(font);
    p.setPen(ClaudeColors::placeholder());
    const double lineH = QFontMetricsF(font).height();
    p.drawText(QRectF(text, QSizeF(textWidth, lineH)), Qt::AlignLeft | Qt::AlignVCenter,
               placeholder());
    // With no text there is no caret glyph, so a separate caret is drawn 3 left of the
    // placeholder, and only while there is light to fade it by.
    if (litNow > 0)
      ClaudeCaret{state.caretVisible}.paint(p, QPointF(text.x() - 3, text.y() + lineH / 2), litNow);
  } else {
    const QString typed = QString::fromStdString(state.typed);
    ClaudeText::draw(p, text, typed + composerCaretGlyph, composerFont(), textWidth,
                     composerLineSpacing, ClaudeColors::title(),
                     composerCaretFormat(typed, state.caretVisible));
  }
  composerControls(p, *this, QRectF(box.left() + 16, box.bottom() - 10 - 32, width - 28, 32),
                   sendNow);
  p.restore();
}

} // namespace orv
