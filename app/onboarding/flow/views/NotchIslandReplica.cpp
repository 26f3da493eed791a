/*
 * Draws a picture of the notch pill from values pushed in through setters, with no input of its
 * own. The setters store their value, and those that change whether the pill is shown or open go
 * on to retarget(), which starts the shown_ and open_ animations. A 16 ms timer advances the
 * waveform levels and asks for repaints, and paintEvent() samples both animations at the clock's
 * current time. The clock is held by reference, so it must outlive the widget.
 */
#include "app/onboarding/flow/views/NotchIslandReplica.h"
#include "app/dictation/take/views/NotchPainting.h"

#include "app/dictation/take/views/NotchPillShapePath.h"
#include "app/dictation/take/views/NotchRoundButton.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/PanelDrawing.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/onboarding/flow/views/PillProgressBarView.h"
#include "base/DurationText.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace orv {
namespace {} // namespace

NotchIslandReplica::NotchIslandReplica(double notchWidth, double height, Clock& clock,
                                       QWidget* parent)
    : QWidget(parent), notchWidth_(notchWidth), height_(height), clock_(clock),
      frames_(new QTimer(this)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(QString());
  // The collapsed pill is notchWidth + 144 wide, which leaves 24 on either side and 80 below for
  // the expanded look. A 200 x 32 notch gives a 392 x 112 widget.
  resize(int(notchWidth + 192), int(height + 80));
  frames_->setInterval(16);
  connect(frames_, &QTimer::timeout, this, [this] {
    // Processing and done feed the meter 0 instead of the stored level. Hidden keeps the real
    // level because the bars are still drawn while the pill fades out.
    levels_.tick(phase_ == Phase::recording || phase_ == Phase::hidden ? level_ : 0,
                 NotchPainting::meter.barCount);
    update();
  });
  frames_->start();
}

// Asks for no repaint: the next timer tick reads the stored level.
void NotchIslandReplica::setLevel(float level) {
  level_ = level;
}

void NotchIslandReplica::setPhase(Phase phase) {
  // The start time is taken only on entering processing, so setting the same phase again does not
  // restart the progress bar.
  if (phase == Phase::processing && phase_ != Phase::processing)
    processingSince_ = clock_.now();
  // Must be stored before retarget(), which reads it through isShownPhase() and isOpen().
  phase_ = phase;
  retarget();
}

void NotchIslandReplica::setExpanded(bool expanded) {
  expanded_ = expanded;
  retarget();
}

void NotchIslandReplica::setTranscript(const QString& transcript) {
  transcript_ = transcript;
  update();
}

void NotchIslandReplica::setElapsed(double seconds) {
  elapsed_ = seconds;
  update();
}

// Compares new targets with the current ones, so a call that changes neither leaves a running
// animation alone. Expanding while hidden sets no open target; the pill opens once a shown phase
// arrives.
void NotchIslandReplica::retarget() {
  const bool rm = ReduceMotion::isOn();
  const TimePoint now = clock_.now();
  const double shown = isShownPhase() ? 1 : 0, open = isOpen() ? 1 : 0;
  if (shown_.target() != shown)
    shown_.animate(shown,
                   rm      ? TimingCurve::easeOut(0.15)
                   : shown ? TimingCurve::spring(0.32, 0.86)
                           : TimingCurve::easeIn(0.18),
                   now);
  if (open_.target() != open)
    open_.animate(open, rm ? TimingCurve::easeOut(0.15) : TimingCurve::spring(0.22, 0.84), now);
  update();
}

void NotchIslandReplica::settle() {
  shown_.set(shown_.target());
  open_.set(open_.target());
  // Sixty ticks stand for about one second of frames (60 x 16 ms), bringing the bars to the
  // current level without waiting for the timer.
  for (int i = 0; i < 60; ++i)
    levels_.tick(level_, NotchPainting::meter.barCount);
  update();
}

void NotchIslandReplica::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const TimePoint now = clock_.now();
  const bool rm = ReduceMotion::isOn();
  const double nW = notchWidth_, nH = height_;
  // A spring can run past its target, so both values are clamped before they serve as opacity and
  // scale.
  const double W = nW + 192, shown = std::clamp(shown_.value(now), 0.0, 1.0);
  const double open = std::clamp(open_.value(now), 0.0, 1.0);
  if (shown <= 0)
    return;
  const QPointF top(W / 2, 0);
  p.setOpacity(shown);
  // Grows from the notch's own width about the top centre: for a 200 wide notch the scale starts
  // at 200 / 344, about 0.58. The floor of 0.01 keeps the scale above zero when the notch width is
  // 0.
  if (!rm)
    NotchPainting::scaleAbout(
        p, top, std::max(nW / (nW + 144), 0.01) + (1 - std::max(nW / (nW + 144), 0.01)) * shown,
        0.6 + 0.4 * shown);

  // The expanded outline, shut onto the collapsed pill while closed.
  if (open > 0) {
    p.save();
    // At open 0 the big outline is squeezed to exactly the collapsed size, for a 200 x 32 notch
    // 344 / 392 by 32 / 112; at 1 it has its full size.
    if (!rm)
      NotchPainting::scaleAbout(p, top, (nW + 144) / W + (1 - (nW + 144) / W) * open,
                                nH / (nH + 80) + (1 - nH / (nH + 80)) * open);
    // setOpacity() replaces the value, so the appear opacity has to be multiplied in.
    p.setOpacity(p.opacity() * open);
    NotchPillShapePath::fill(p, {8, 20}, QRectF(0, 0, W, nH + 80));
    p.restore();
  }
  const QRectF collapsed(96 - 72, 0, nW + 144, nH);
  NotchPillShapePath::fill(p, {8, 10}, collapsed);

  if (open > 0) {
    p.save();
    p.setOpacity(p.opacity() * open);
    if (!rm)
      NotchPainting::scaleAbout(p, top, 0.96 + 0.04 * open, 0.96 + 0.04 * open);
    // Starts 6 below the notch and ends 12 above the bottom edge, so it is 62 high; its last 14
    // hold the status row.
    const QRectF box(24, nH + 6, W - 48, 80 - 6 - 12);
    p.setFont(Palette::font(13, QFont::Normal));
    const bool processing = phase_ == Phase::processing;
    if (!transcript_.isEmpty()) {
      p.setPen(Qt::white);
      p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, transcript_);
    } else {
      p.setPen(QColor::fromRgbF(1, 1, 1, 0.55f));
      p.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                 processing ? "Finishing your transcript…" : "Start talking…");
    }
    const QRectF row(box.left(), box.bottom() - 14, box.width(), 14);
    p.setFont(Palette::font(11, QFont::DemiBold));
    p.setPen(Palette::accent.dark);
    p.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, processing ? "Transcribing" : "Listening");
    if (phase_ == Phase::recording) {
      p.setFont(Palette::font(11, QFont::Medium));
      p.setPen(QColor::fromRgbF(1, 1, 1, 0.55f));
      p.drawText(row, Qt::AlignRight | Qt::AlignVCenter,
                 QString::fromStdString(formatDuration(elapsed_)));
    }
    p.restore();
  }

  // The collapsed row: indicator at the left, cancel at the right while recording.
  const double shift = 24 * open;
  // Opening moves the indicator out by 24, from 46 to 22, so it stays 22 from the left edge of
  // whichever outline is showing.
  const QRectF indicator(collapsed.left() + 22 - shift, 0, 50, nH);
  switch (phase_) {
  case Phase::hidden:
  case Phase::recording:
    PanelDrawing::drawBars(p, QRectF(indicator.left(), 0, 38, nH), levels_, NotchPainting::meter,
                           Palette::accent.dark, 10);
    break;
  case Phase::processing:
    PillProgressBarView::paint(p, QRectF(indicator.left(), 0, 38, nH),
                               toSeconds(now - processingSince_), 3,
                               QColor::fromRgbF(1, 1, 1, 0.18f));
    break;
  case Phase::done:
    SymbolGlyph::draw(p, "checkmark.circle.fill", QRectF(indicator.left(), 0, 11, nH), 9,
                      QFont::DemiBold, Palette::accent.dark);
    p.setFont(Palette::font(9, QFont::DemiBold));
    p.setPen(Palette::accent.dark);
    p.drawText(QRectF(indicator.left() + 15, 0, 60, nH), Qt::AlignLeft | Qt::AlignVCenter,
               "Pasted");
    break;
  }
  if (phase_ == Phase::recording) {
    // The button is only a picture: its action is empty and the target list is dropped after
    // painting.
    std::vector<PanelHitTarget> none;
    NotchRoundButton{"xmark", "Cancel", [] {}}.paint(
        p, QPointF(collapsed.right() - 20 - 11 + shift, nH / 2), rm, none, "Cancel");
  }
}

} // namespace orv
