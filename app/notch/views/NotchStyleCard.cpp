/*
 * Paints one frame of the style question and rebuilds the click areas that go with it. paint()
 * compares the highlighted slot with the one kept in State, starts the highlight's move if they
 * differ, then draws header, question, chips, highlight, names and key hints in that order. The
 * card is const, so what lasts between frames lives in the caller's State, and its shownAt times
 * the entrance. A frozen card reads no animation and draws the end positions at once.
 */
#include "app/notch/views/NotchStyleCard.h"
#include "app/dictation/take/views/NotchPainting.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SourceAppIcon.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/notch/NTReveal.h"
#include "app/notch/NotchStyleCardLayout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace orv {
namespace {

using L = NotchStyleCardLayout;

// The name starts 36 from the left edge (14, the icon's 16, then 6) and is elided at 61.5, so it
// ends by 97.5 whatever its length. Without a source the left side stays empty and only "Pick one"
// is drawn.
void paintHeader(QPainter& p, const QRectF& row, const std::optional<NoteSourceContext>& source) {
  if (source) {
    const QRectF icon(row.left() + 14, row.center().y() - 8, 16, 16);
    QPainterPath clip;
    clip.addRoundedRect(icon, 4, 4);
    p.save();
    p.setClipPath(clip, Qt::IntersectClip);
    SourceAppIcon{source->bundleIdentifier, source->appName, 16, "app", source->host, {}}.paint(
        p, icon, true);
    p.restore();
    const QFont font = Palette::font(9, QFont::Medium);
    p.setFont(font);
    p.setPen(NotchPainting::white(0.7));
    const QString name = QString::fromStdString(L::sourceName(*source));
    p.drawText(QRectF(icon.right() + 6, row.top(), 61.5, row.height()),
               Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(font).elidedText(name, Qt::ElideRight, 61.5));
  }
  p.setFont(Palette::font(10, QFont::DemiBold));
  p.setPen(Palette::accent.dark);
  p.drawText(QRectF(row.left(), row.top(), row.width() - 12, row.height()),
             Qt::AlignVCenter | Qt::AlignRight, "Pick one");
}

void paintKeyHints(QPainter& p, const QRectF& box) {
  const char* symbols[] = {"arrow.left", "arrow.right", "return"};
  double x = box.right() - L::keyHintsWidth;
  for (const char* symbol : symbols) {
    const QRectF cap(x, box.center().y() - 8, 19, 16);
    QPainterPath path;
    path.addRoundedRect(cap, 4, 4);
    p.fillPath(path, NotchPainting::white(0.06));
    p.strokePath(path, QPen(NotchPainting::white(0.12), 1));
    SymbolGlyph::draw(p, symbol, cap, 8, QFont::DemiBold, NotchPainting::white(0.7));
    x += 19 + 4;
  }
}

} // namespace

QString NotchStyleCard::accessibilityLabel() const {
  return QString::fromStdString(L::questionText(model.styleQuestion.get()));
}

void NotchStyleCard::paint(QPainter& p, const QRectF& card, State& state, TimePoint now,
                           std::vector<PanelHitTarget>& targets) const {
  const double since = toSeconds(now - state.shownAt);
  const auto& choices = model.styleChoices.get();
  const int n = int(choices.size());
  const int slot = L::highlightedSlot(model.highlightedIndex, n);
  // On the first paint state.slot is still -1, so the highlight is put in place without a move.
  // Going from slot 0 to 2 slides highlightX to 2 * chipPitch, keeps 0 in fadeFrom and restarts
  // the fade; fadeFrom must be taken before state.slot is overwritten.
  if (slot != state.slot) {
    const TimingCurve slide = TimingCurve::bezier(0.22, 1, 0.36, 1, 0.2);
    if (state.slot < 0 || frozen)
      state.highlightX.set(slot * L::chipPitch);
    else
      state.highlightX.animate(slot * L::chipPitch, slide, now);
    state.fadeFrom = state.slot;
    state.highlightFade.set(state.slot < 0 ? 1 : 0);
    state.highlightFade.animate(1, TimingCurve::linear(0.2), now);
    state.slot = slot;
  }

  paintHeader(p, QRectF(card.left(), card.top(), card.width(), notchHeight),
              model.styleQuestionSource.get());

  const NTReveal question{true, reduceMotion ? 0 : 0.2, reduceMotion};
  const NTReveal chips{true, reduceMotion ? 0 : 0.29, reduceMotion};
  const double qIn = frozen ? 1 : question.opacity(since);
  p.save();
  p.setOpacity(p.opacity() * qIn);
  const QFont qFont = Palette::font(13, QFont::Normal);
  p.setFont(qFont);
  p.setPen(NotchPainting::white(0.96));
  const QRectF qRect(card.left() + 16,
                     card.top() + notchHeight + 2 + (frozen ? 0 : question.offset(since)), 348, 18);
  p.drawText(qRect, Qt::AlignLeft | Qt::AlignVCenter,
             QFontMetricsF(qFont).elidedText(accessibilityLabel(), Qt::ElideRight, 348));
  p.restore();

  const double cIn = frozen ? 1 : chips.opacity(since);
  // The offset moves the chips during their entrance, and since the click areas are built from
  // rowY as well, they travel with them.
  const double rowY = card.top() + notchHeight + 31 + (frozen ? 0 : chips.offset(since));
  const double rowX = card.left() + 16;
  p.save();
  p.setOpacity(p.opacity() * cIn);
  p.setPen(Qt::NoPen);
  for (int i = 0; i < n; ++i) {
    p.setBrush(NotchPainting::white(0.10));
    p.drawRoundedRect(QRectF(rowX + i * L::chipPitch, rowY, L::chipWidth, L::chipHeight), 12, 12);
  }
  const double fade = frozen ? 1 : state.highlightFade.value(now);
  if (n > 0) {
    p.setBrush(Palette::accent.dark);
    if (!reduceMotion) {
      const double x = frozen ? slot * L::chipPitch : state.highlightX.value(now);
      p.drawRoundedRect(QRectF(rowX + x, rowY, L::chipWidth, L::chipHeight), 12, 12);
    } else {
      for (int i = 0; i < n; ++i) {
        const double o = i == slot ? fade : (i == state.fadeFrom ? 1 - fade : 0);
        if (o <= 0)
          continue;
        p.setOpacity(p.opacity() * o);
        p.drawRoundedRect(QRectF(rowX + i * L::chipPitch, rowY, L::chipWidth, L::chipHeight), 12,
                          12);
        p.setOpacity(cIn);
      }
    }
  }
  const QFont chipFont = Palette::font(12, QFont::Medium);
  for (int i = 0; i < n; ++i) {
    const QRectF chip(rowX + i * L::chipPitch, rowY, L::chipWidth, L::chipHeight);
    const std::string name = displayName(choices[size_t(i)]);
    // The names follow the fade with or without reduce motion. At fade 0.25 the new chip draws its
    // name in white at 0.85 * 0.75, about 0.64, with black at 0.25 over it, while the chip left
    // behind has on = 0.75.
    const double on = i == slot ? fade : (i == state.fadeFrom ? 1 - fade : 0);
    QFont f = chipFont;
    const double natural = QFontMetricsF(f).horizontalAdvance(QString::fromStdString(name));
    // A name that is too wide shrinks before it is cut. A ratio of 0.95 gives int(11.4) = 11 and
    // 0.9 gives int(10.8) = 10; 10 is the floor, and what still does not fit is elided below.
    if (natural > L::chipWidth - 8)
      f.setPixelSize(std::max(10, int(12 * std::max(0.8, (L::chipWidth - 8) / natural))));
    p.setFont(f);
    const QString label =
        QFontMetricsF(f).elidedText(QString::fromStdString(name), Qt::ElideRight, L::chipWidth - 8);
    QColor light = NotchPainting::white(0.85 * (1 - on)),
           darkText = QColor::fromRgbF(0, 0, 0, float(on));
    p.setPen(light);
    p.drawText(chip, Qt::AlignCenter, label);
    p.setPen(darkText);
    p.drawText(chip, Qt::AlignCenter, label);
    const PocketType style = choices[size_t(i)];
    // The chip is mapped through the painter's transform, so the area matches where it was drawn.
    // The action holds copies of the callback and the style and does not need this card object
    // after paint() returns.
    targets.push_back({p.transform().mapRect(chip),
                       [choose = onChoose, style] {
                         if (choose)
                           choose(style);
                       },
                       QString::fromStdString(L::chipTooltip(name)),
                       QString::fromStdString(
                           L::chipAccessibilityLabel(name, style, model.suggestedPocket.get())),
                       true});
  }
  if (L::hintsFit(n))
    paintKeyHints(p, QRectF(card.left(), rowY, 368, 24));
  p.restore();
}

} // namespace orv
