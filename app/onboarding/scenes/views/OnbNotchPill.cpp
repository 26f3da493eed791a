/*
 * Draws the pill's content into the two wings of an island that the scene owns. The scene first
 * calls apply, which gives the island its widths and visibility; paint then hands the island one
 * callback per side, and the island calls them with the wing rectangles. Each callback picks the
 * drawing by phase and can draw two phases over each other for a cross-fade. Opacities are
 * multiplied into the painter's current one throughout, so nested fades add up.
 */
#include "app/onboarding/scenes/views/OnbNotchPill.h"

#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/OnboardingColors.h"
#include "app/onboarding/scenes/views/OnbAppIcon.h"
#include "app/onboarding/scenes/views/OnbPulseText.h"
#include "app/onboarding/scenes/views/OnbRippleDots.h"
#include "app/onboarding/scenes/views/OnbWave.h"
#include "app/onboarding/scenes/views/OnboardingNotchIsland.h"
#include "base/DurationText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace orv {
namespace {

OnbWave pillWave(bool reduceMotion) {
  return OnbWave{{6, 3, 4, 3, 18}, 0.85, !reduceMotion};
}

} // namespace

QString OnbNotchPill::timeText(int seconds) {
  return QString::fromStdString(formatDuration(seconds));
}

// Reduce motion wins over `animated`: the last argument is then true whatever the caller asks.
void OnbNotchPill::apply(OnboardingNotchIsland& island, TimePoint now, bool animated) const {
  island.setWidths(leftWidth(), rightWidth);
  island.setOn(on, now, reduceMotion || !animated);
}

void OnbNotchPill::paint(QPainter& p, const OnboardingNotchIsland& island, TimePoint now, double t,
                         const MiniWaveformLevels& levels, const Motion& motion) const {
  // A negative value means that no badge animation is running, so the plain flag decides between 0
  // and 1.
  const double badgeShown = motion.badgeShown >= 0 ? motion.badgeShown : (badgeOn ? 1 : 0);
  auto side = [&](bool left) {
    // `left` is captured by value because it is a parameter of `side` and is gone once `side`
    // returns; the rest outlives the callbacks' use in the call below.
    return [&, left](QPainter& painter, const QRectF& wing) {
      // Read inside the callback, so that an opacity set on the painter by then carries over to
      // the content.
      const double base = painter.opacity();
      auto draw = [&](Phase which, double opacity) {
        if (opacity <= 0)
          return;
        painter.setOpacity(base * opacity);
        if (left)
          paintLeft(painter, wing, which, t, levels, badgeShown);
        else
          paintRight(painter, wing, which, t);
      };
      // At progress 0.25 the earlier phase is drawn at 0.75 and the current one over it at 0.25.
      // From progress 1 on the earlier phase is skipped.
      if (motion.fromPhase && *motion.fromPhase != phase && motion.phaseProgress < 1)
        draw(*motion.fromPhase, 1 - motion.phaseProgress);
      // Without an earlier phase the progress is ignored and the content is drawn in full.
      draw(phase, motion.fromPhase ? motion.phaseProgress : 1);
      painter.setOpacity(base);
    };
  };
  island.paint(p, now, side(true), side(false));
}

void OnbNotchPill::paintLeft(QPainter& p, const QRectF& wing, Phase which, double t,
                             const MiniWaveformLevels& levels, double badgeShown) const {
  const QColor lime = OnboardingColors::accent();
  switch (which) {
  case Phase::recording: {
    const OnbWave wave = pillWave(reduceMotion);
    if (!badge) {
      wave.paint(p, wing, levels);
      return;
    }
    // The badge row keeps its place while hidden; the wave sits at the far end.
    const double waveWidth = wave.size().width();
    wave.paint(p, QRectF(wing.right() - waveWidth, wing.top(), waveWidth, wing.height()), levels);
    if (badgeShown <= 0)
      return;
    // The row ends 6 short of the wave.
    const QRectF row(wing.left(), wing.top(), wing.width() - waveWidth - 6, wing.height());
    p.save();
    const QPointF trailing(row.right(), row.center().y());
    // The row grows from 90 % to full size as it appears, 95 % at half way. Scaling about its
    // trailing centre keeps the end next to the wave in place.
    const double scale = 0.9 + 0.1 * badgeShown;
    p.setOpacity(p.opacity() * badgeShown);
    p.translate(trailing);
    p.scale(scale, scale);
    p.translate(-trailing);
    const OnbAppIcon icon{badge->kind, 15};
    icon.paint(p, QPointF(row.left(), row.center().y() - 7.5));
    const QFont font = Palette::font(10, QFont::Medium);
    // The text starts 20 in, after the 15 wide icon and a gap of 5; the clamp keeps a narrow wing
    // from giving a negative width.
    const QRectF text(row.left() + 15 + 5, row.top(), std::max(0.0, row.width() - 20),
                      row.height());
    p.setFont(font);
    p.setPen(OnboardingColors::white(0.7));
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(QString::fromStdString(badge->tone), Qt::ElideRight,
                                              text.width()));
    p.restore();
    return;
  }
  case Phase::processing:
    OnbRippleDots{!reduceMotion}.paint(p, wing, t);
    return;
  case Phase::done: {
    const double tick = 13;
    SymbolGlyph::draw(p, "checkmark.circle.fill",
                      QRectF(wing.left(), wing.center().y() - tick / 2, tick, tick), 11,
                      QFont::DemiBold, lime);
    p.save();
    p.setFont(Palette::font(10, QFont::DemiBold));
    p.setPen(lime);
    // The text box starts 17 in and reaches 57 past the wing's right edge, since drawText cuts
    // text at its rectangle and a translated word may be longer.
    p.drawText(QRectF(wing.left() + tick + 4, wing.top(), wing.width() + 40, wing.height()),
               Qt::AlignLeft | Qt::AlignVCenter, QObject::tr("Pasted"));
    p.restore();
    return;
  }
  }
}

void OnbNotchPill::paintRight(QPainter& p, const QRectF& wing, Phase which, double t) const {
  switch (which) {
  case Phase::recording: {
    QFont font = Palette::font(11, QFont::Medium);
    font.setStyleHint(QFont::Monospace);
    p.save();
    p.setFont(font);
    p.setPen(OnboardingColors::white(0.6));
    // Right alignment keeps the end of the time at the wing's edge while its width changes.
    p.drawText(wing, Qt::AlignRight | Qt::AlignVCenter, timeText(seconds));
    p.restore();
    return;
  }
  case Phase::processing:
    OnbPulseText{"Writing", !reduceMotion}.paint(p, wing, t);
    return;
  // The right wing stays empty here: the tick and its label are both in the left one.
  case Phase::done:
    return;
  }
}

} // namespace orv
