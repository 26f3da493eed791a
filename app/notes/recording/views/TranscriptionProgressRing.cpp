/*
 * Shows a progress ring whose value is computed from elapsed time, not from reported work. While
 * shown, a timer feeds the time since showing into the curve and stores the result. When
 * completion is signalled, that timer stops and the value runs from where it stood up to 100 %,
 * driven by a second, temporary timer. Painting reads `progress()`, which picks the phase by
 * whether a completion time is set.
 */
#include "app/notes/recording/views/TranscriptionProgressRing.h"

#include "app/notes/recording/ProgressRingCurve.h"
#include "app/notes/recording/views/RecordingPalette.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QTimer>

namespace orv {

// The size follows from the ring: a ring of 200 with a line of 10 gives a widget of 236 by 274.
TranscriptionProgressRing::TranscriptionProgressRing(Clock& clock, double ringSize,
                                                     double lineWidth, QWidget* parent)
    : QWidget(parent), clock_(clock), ringSize_(ringSize), lineWidth_(lineWidth),
      animationTimer_(new QTimer(this)), startTime_(clock.now()) {
  // The ring, 24 points, then the label.
  setFixedSize(int(ringSize_ + 2 * lineWidth_ + 16), int(ringSize_ + lineWidth_ + 24 + 40));
  animationTimer_->setInterval(1000 / 60);
  connect(animationTimer_, &QTimer::timeout, this, [this] { advanceProgress(); });
}

// Each showing starts over from zero and forgets an earlier completion run.
void TranscriptionProgressRing::showEvent(QShowEvent*) {
  startTime_ = clock_.now();
  progress_ = 0;
  completedAt_.reset();
  animationTimer_->start();
}

void TranscriptionProgressRing::hideEvent(QHideEvent*) {
  animationTimer_->stop();
}

void TranscriptionProgressRing::setComplete(bool complete) {
  const bool becameTrue = complete && !complete_;
  complete_ = complete;
  // Only a change from false to true while visible starts the run, and not if one has already
  // begun in this showing.
  if (!becameTrue || !isVisible() || completedAt_)
    return;
  animationTimer_->stop();
  // The value reached is kept as the start of the final run, so the arc goes on from there without
  // a jump.
  completedFrom_ = progress_;
  completedAt_ = clock_.now();
  // The run to 100 % repaints until it ends.
  auto* finish = new QTimer(this);
  finish->setInterval(1000 / 60);
  connect(finish, &QTimer::timeout, this, [this, finish] {
    update();
    if (progress() >= 1) {
      finish->stop();
      finish->deleteLater();
    }
  });
  finish->start();
  update();
}

void TranscriptionProgressRing::advanceProgress() {
  if (completedAt_)
    return;
  progress_ = ProgressRingCurve::progress(toSeconds(clock_.now() - startTime_));
  update();
}

double TranscriptionProgressRing::progress() const {
  if (completedAt_)
    return ProgressRingCurve::completing(completedFrom_, toSeconds(clock_.now() - *completedAt_));
  return progress_;
}

bool TranscriptionProgressRing::isAnimating() const {
  return animationTimer_->isActive();
}

void TranscriptionProgressRing::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = RecordingPalette::resolve(RecordingPalette::accent, *this);
  // The top offset leaves room for the widest glow, which reaches half the line width plus 4
  // beyond the ring.
  const QRectF ring((width() - ringSize_) / 2, lineWidth_ / 2 + 4, ringSize_, ringSize_);
  QColor track = accent;
  track.setAlphaF(0.15f);
  p.setPen(QPen(track, lineWidth_, Qt::SolidLine, Qt::RoundCap));
  p.drawEllipse(ring);
  const double value = progress();
  if (value > 0) {
    // A soft glow of the accent behind the arc.
    QColor glow = accent;
    glow.setAlphaF(0.4f / 4);
    // Four strokes, each narrower than the last, overlap at 10 % opacity: the outer rim gets one
    // layer, the area next to the arc all four, about 34 %.
    for (int spread = 8; spread > 0; spread -= 2) {
      p.setPen(QPen(glow, lineWidth_ + spread, Qt::SolidLine, Qt::RoundCap));
      p.drawArc(ring, 90 * 16, -int(value * 360 * 16));
    }
    p.setPen(QPen(accent, lineWidth_, Qt::SolidLine, Qt::RoundCap));
    // Starts at the top and runs clockwise because the span is negative: a value of 0.25 gives
    // -1440 sixteenths, a quarter turn.
    p.drawArc(ring, 90 * 16, -int(value * 360 * 16));
  }
  p.setPen(RecordingPalette::resolve(RecordingPalette::textPrimary, *this));
  p.setFont(RecordingPalette::font(52, QFont::DemiBold, true));
  // Uses the value already read for the arc, so number and arc agree within a frame.
  p.drawText(ring, Qt::AlignCenter, QString::number(ProgressRingCurve::percent(value)) + "%");
  p.setPen(RecordingPalette::resolve(RecordingPalette::textSecondary, *this));
  p.setFont(RecordingPalette::font(18, QFont::Medium));
  p.drawText(QRectF(0, ring.bottom() + lineWidth_ / 2 + 24, width(), 24), Qt::AlignCenter,
             "Transcribing");
}

} // namespace orv
