/*
 * Paints the draft card from top to bottom: a header in the notch's row, the draft's wrapped rows,
 * the two buttons and the countdown bar. Each call redraws everything from the times passed in,
 * and the only memory between calls is the caller's State, which records when the card and its
 * current countdown appeared. The rows come from NotchDraftMeasure, and painting must use the same
 * font, wrapping and widths for their line limits to hold. Buttons are reported to the caller as
 * hit targets together with their callbacks; clicks are not handled here.
 */
#include "app/notch/views/NotchDraftCard.h"
#include "app/dictation/take/views/NotchPainting.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SourceAppIcon.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/notch/NTReveal.h"
#include "app/notch/views/NotchDraftMeasure.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>

namespace orv {
namespace {

constexpr double lineSpacing = NotchDraftMeasure::lineSpacing;

QColor chipFill() {
  QColor c = Palette::accent.dark;
  c.setAlphaF(0.14f);
  return c;
}

void paintHeader(QPainter& p, const QRectF& row, const std::optional<DestinationBadge::Model>& d) {
  const QRectF icon(row.left() + 14, row.center().y() - 8, 16, 16);
  if (d) {
    QPainterPath clip;
    clip.addRoundedRect(icon, 4, 4);
    p.save();
    // Intersecting keeps a clip the caller may have set, and the restore below stops the icon's
    // rounded clip from cutting off the labels.
    p.setClipPath(clip, Qt::IntersectClip);
    SourceAppIcon{d->bundleId, d->appName, 16, "terminal", d->host, {}}.paint(p, icon, true);
    p.restore();
  } else {
    SymbolGlyph::draw(p, "terminal", icon, 11, QFont::Medium, NotchPainting::white(0.8));
  }
  p.setFont(Palette::font(9, QFont::Medium));
  p.setPen(NotchPainting::white(0.7));
  p.drawText(QRectF(icon.right() + 6, row.top(), 200, row.height()),
             Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(d ? d->toneLabel : "Prompt"));
  p.setFont(Palette::font(10, QFont::DemiBold));
  p.setPen(Palette::accent.dark);
  p.drawText(QRectF(row.left(), row.top(), row.width() - 12, row.height()),
             Qt::AlignVCenter | Qt::AlignRight, "Ready");
}

// One row: its wrapped lines up to the limit, chip fills behind the code (one per line of a
// chip, 1 point taller above and below), the last line cut at the tail. Returns its height.
double paintRow(QPainter& p, const NTDraftLine& line, QPointF origin, double width) {
  const QFont font = NotchDraftMeasure::textFont();
  const QFontMetricsF metrics(font);
  double x = origin.x();
  if (line.isBullet) {
    p.setFont(font);
    p.setPen(NotchPainting::white(0.96));
    p.drawText(QPointF(x, origin.y() + metrics.ascent()), "-");
    x += 10;
    // The text must wrap in the width left beside the dash, as it was measured: 348 - 10 = 338.
    width -= 10;
  }
  const auto styled = NotchDraftMeasure::styled(line.segments);
  QTextLayout layout(styled.text, font);
  layout.setFormats(styled.formats);
  layout.setTextOption(NotchDraftMeasure::wrapping());
  layout.beginLayout();
  double y = 0;
  std::vector<QTextLine> lines;
  // Every line is laid out, even past the limit, because the total tells whether the row has to be
  // cut. A line needs its width before its height can be read.
  for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
    l.setLineWidth(width);
    l.setPosition(QPointF(0, y));
    y += l.height() + lineSpacing;
    lines.push_back(l);
  }
  layout.endLayout();
  const int shown = std::min<int>(int(lines.size()), line.lineLimit);
  const bool cut = int(lines.size()) > shown;
  p.save();
  p.translate(x, origin.y());
  for (const QRectF& chip : NotchDraftMeasure::chipRects(line.segments, width, shown)) {
    QPainterPath path;
    path.addRoundedRect(chip, 4, 4);
    p.fillPath(path, chipFill());
  }
  p.setPen(NotchPainting::white(0.96));
  for (int i = 0; i < shown; ++i) {
    const QTextLine& l = lines[size_t(i)];
    if (cut && i == shown - 1) {
      // Takes the text from this line's start to the end of the row, so the part beyond the limit
      // makes it too long and brings in the ellipsis. It is drawn as plain text in the base font,
      // without the code formats.
      const QString rest = styled.text.mid(l.textStart()).simplified();
      p.setFont(font);
      p.drawText(QPointF(0, l.y() + l.ascent()), metrics.elidedText(rest, Qt::ElideRight, width));
    } else {
      l.draw(&p, QPointF(0, 0));
    }
  }
  p.restore();
  // The height excludes the spacing after the last line, which the caller adds. A row without
  // lines still takes one line of the font.
  return shown > 0 ? lines[size_t(shown - 1)].y() + lines[size_t(shown - 1)].height()
                   : metrics.height();
}

} // namespace

QString NotchDraftCard::accessibilityLabel() const {
  return "Draft ready: " + QString::fromStdString(draft);
}

void NotchDraftCard::paint(QPainter& p, const QRectF& card, State& state, TimePoint now,
                           WallTime wallNow, NotchDraftMeasure& measure,
                           std::vector<PanelHitTarget>& targets) const {
  const double since = toSeconds(now - state.shownAt);
  const auto key = model.draftCountdownStartedAt.get();
  // The time is stored only when the countdown's start changes. Storing it on each frame would
  // move it along with the clock and the bar would not fill. A countdown started 0.8 s before this
  // point begins half full.
  if (key != state.countdownKey) {
    state.countdownKey = key;
    state.countdownShownAt = wallNow;
  }
  paintHeader(p, QRectF(card.left(), card.top(), card.width(), notchHeight),
              model.destination.get());

  const auto& rows = measure.lines(draft, textWidth);
  double y = card.top() + notchHeight + 4;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Rows appear one after another: the fourth starts at 0.2 + 0.09 * 3 = 0.47 s. Under reduced
    // motion they start together.
    const NTReveal reveal{true, reduceMotion ? 0 : 0.2 + 0.09 * double(i), reduceMotion};
    p.save();
    // Multiplying keeps a fade already set on the painter, and the save and restore around each
    // row keep the factors from piling up.
    p.setOpacity(p.opacity() * (frozen ? 1 : reveal.opacity(since)));
    const double h = paintRow(
        p, rows[i], QPointF(card.left() + 16, y + (frozen ? 0 : reveal.offset(since))), textWidth);
    p.restore();
    // The reveal offset is left out of y, so a row that is still sliding does not push those below
    // it.
    y += h + lineSpacing;
  }

  const auto countdown =
      NotchDraftCountdown::at(key, state.countdownShownAt, wallNow, reduceMotion, frozenCountdown);
  // The buttons follow the last row by 0.27 s: four rows give 0.2 + 0.27 + 0.27 = 0.74. The
  // maximum keeps an empty draft from giving a negative row delay.
  const double barDelay =
      reduceMotion ? 0.27 : 0.2 + 0.09 * std::max(double(rows.size()) - 1, 0.0) + 0.27;
  const NTReveal bar{true, barDelay, reduceMotion};
  p.save();
  p.setOpacity(p.opacity() * (frozen ? 1 : bar.opacity(since)));
  const double barOffset = frozen ? 0 : bar.offset(since);
  const QFont useFont = Palette::font(11, QFont::DemiBold);
  const double useWidth = QFontMetricsF(useFont).horizontalAdvance("Use this") + 24;
  // The right edge at 364 is that of the text column, 16 + 348, and the bottom lies 14 above the
  // end of a 156-high card.
  const QRectF use(card.left() + 364 - useWidth, card.top() + 142 - 24 + barOffset, useWidth, 24);
  p.save();
  // Scaling about the button's centre makes the press shrink it in place; without the two moves it
  // would drift towards the painter's origin.
  p.translate(use.center());
  p.scale(countdown.useThisScale, countdown.useThisScale);
  p.translate(-use.center());
  QPainterPath capsule;
  capsule.addRoundedRect(use, 12, 12);
  p.fillPath(capsule, Palette::accent.dark);
  p.setFont(useFont);
  p.setPen(Qt::black);
  p.drawText(use, Qt::AlignCenter, "Use this");
  p.restore();
  const QFont keepFont = Palette::font(11, QFont::Normal);
  const double keepWidth = QFontMetricsF(keepFont).horizontalAdvance("Keep raw");
  const QRectF keep(use.left() - 14 - keepWidth, use.center().y() - 11, keepWidth, 22);
  p.setFont(keepFont);
  p.setPen(NotchPainting::white(0.55));
  p.drawText(keep, Qt::AlignCenter, "Keep raw");
  // Both targets are mapped after the press scale has been restored, so the clickable area keeps
  // its full size during the press. They still follow the reveal offset, which is part of the
  // rectangles.
  targets.push_back({p.transform().mapRect(keep), onKeepRaw,
                     "Leave the plain text that was already pasted", "Keep raw", true});
  targets.push_back(
      {p.transform().mapRect(use), onUseThis, "Paste this now", "Use this draft", true});
  p.restore();

  if (countdown.visible && countdown.opacity > 0) {
    QPainterPath clip;
    const QRectF frame = card;
    // Raising the top by 20 moves the upper rounded corners off the card, so only the bottom ones
    // trim the bar.
    clip.addRoundedRect(frame.adjusted(0, -20, 0, 0), 20, 20);
    p.save();
    p.setClipPath(clip, Qt::IntersectClip);
    p.setOpacity(p.opacity() * countdown.opacity);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::accent.dark);
    const QRectF full(card.left() + 16, card.bottom() - 2, 348, 2);
    // The bar grows from its left end: a scale of 0.5 draws 174 of the 348 points.
    p.drawRoundedRect(QRectF(full.left(), full.top(), full.width() * countdown.widthScale, 2), 1,
                      1);
    p.restore();
  }
}

} // namespace orv
