/*
 * Paints a record dot and a row of level bars, redrawn by a timer that runs only between a show
 * event and the next hide event. No frame state is kept: each paint takes the time from the clock
 * and works out the bar heights and the entrance from it. Reduce motion is read once, at
 * construction, so an existing widget keeps the interval and entrance curve it started with.
 */
#include "app/meetings/prompt/views/MeetingNotchLevelBars.h"

#include "app/dictation/take/views/Palette.h"
#include "app/meetings/prompt/MeetingNotchMotion.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orv {
namespace {

constexpr int barsFrameMs = 16;

double barsRowWidth() {
  const std::size_t n = MeetingNotchMotion::barWeights.size();
  // n bars have n - 1 gaps between them. n is unsigned, so this needs at least one bar weight.
  return MeetingNotchLevelBars::dotSize + MeetingNotchLevelBars::gap +
         double(n) * MeetingNotchMotion::barWidth +
         double(n - 1) * MeetingNotchLevelBars::barSpacing;
}

} // namespace

MeetingNotchLevelBars::MeetingNotchLevelBars(bool simulated, Clock& clock, QWidget* parent)
    : QWidget(parent), simulated_(simulated), reduceMotion_(ReduceMotion::isOn()), clock_(clock) {
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName("Recording a meeting");
  resize(sizeHint());
  redraws_.setInterval(reduceMotion_ ? int(MeetingNotchMotion::reducedRedrawInterval * 1000)
                                     : barsFrameMs);
  connect(&redraws_, &QTimer::timeout, this, [this] { update(); });
}

QSize MeetingNotchLevelBars::sizeHint() const {
  return {int(std::ceil(barsRowWidth())), int(MeetingNotchMotion::barHeight)};
}

std::array<double, 5> MeetingNotchLevelBars::barHeights() const {
  const double t = MeetingNotchMotion::referenceSeconds(clock_.wallNow());
  const double uptime = toSeconds(clock_.now().time_since_epoch());
  const double level = MeetingNotchMotion::level(simulated_, t, uptime);
  std::array<double, 5> out{};
  for (int i = 0; i < 5; ++i)
    out[std::size_t(i)] = MeetingNotchMotion::barHeightAt(i, level, t, reduceMotion_);
  return out;
}

double MeetingNotchLevelBars::appearance() const {
  return std::clamp(entrance_.value(clock_.now()), 0.0, 1.0);
}

void MeetingNotchLevelBars::showEvent(QShowEvent*) {
  // The entrance plays on the first show only. Hiding and showing the same widget again restarts
  // the redraws but not the animation.
  if (!shown_) {
    shown_ = true;
    entrance_.animate(1,
                      reduceMotion_ ? TimingCurve::easeOut(0.15) : TimingCurve::spring(0.22, 0.84),
                      clock_.now());
  }
  redraws_.start();
}

void MeetingNotchLevelBars::hideEvent(QHideEvent*) {
  redraws_.stop();
}

void MeetingNotchLevelBars::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double a = appearance();
  // The scale takes the unclamped value, so a spring that overshoots can carry it past 1, while
  // the opacity stays within 0 to 1. At 0.5 the scale is 0.6 + 0.4 * 0.5 = 0.8.
  const double entranceScale = 0.6 + 0.4 * std::max(0.0, entrance_.value(clock_.now()));
  p.setOpacity(a);
  const QPointF centre = rect().center();
  p.translate(centre);
  p.scale(entranceScale, entranceScale);
  p.translate(-centre);
  // sizeHint() rounds the width up to whole pixels; this centres the exact row in what is left
  // over.
  p.translate((width() - barsRowWidth()) / 2, 0);
  const double mid = height() / 2.0;
  p.setPen(Qt::NoPen);
  p.setBrush(Palette::error.dark); // the record red
  p.drawEllipse(QRectF(0, mid - dotSize / 2, dotSize, dotSize));
  p.setBrush(QColor::fromRgbF(1, 1, 1, 0.9));
  double x = dotSize + gap;
  for (double h : barHeights()) {
    const QRectF bar(x, mid - h / 2, MeetingNotchMotion::barWidth, h);
    p.drawRoundedRect(bar, bar.width() / 2, bar.width() / 2);
    x += MeetingNotchMotion::barWidth + barSpacing;
  }
}

} // namespace orv
