/*
 * Paints a dot whose radius and alpha are worked out from the clock at each paint. The timer only
 * asks for repaints, so a late frame changes smoothness and not speed, and it runs only between a
 * show and a hide event. Whether the dot stands still is settled once, at construction.
 */
#include "app/meetings/panel/views/MeetingPulsingDot.h"

#include "app/dictation/take/TimingCurve.h"
#include "app/meetings/panel/views/MeetingPanelStyle.h"
#include "platform/screens/ReduceMotion.h"

#include <QCoreApplication>
#include <QPainter>

#include <cmath>

namespace orv {

MeetingPulsingDot::MeetingPulsingDot(Clock& clock, QWidget* parent)
    : QWidget(parent), clock_(clock), start_(clock.now()),
      still_(ReduceMotion::isOn() || QCoreApplication::arguments().contains("--ui-snapshot")) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Room for the dot at its largest.
  setFixedSize(8, 8);
  frames_.setInterval(16);
  connect(&frames_, &QTimer::timeout, this, [this] { update(); });
}

double MeetingPulsingDot::phase() const {
  // Time in half periods: 1.2 s gives 1.5, which folds back to 0.5, halfway through shrinking.
  const double t = toSeconds(clock_.now() - start_) / halfPeriod;
  const double cycle = std::fmod(t, 2.0);
  const double linear = cycle <= 1 ? cycle : 2 - cycle; // reverses on every repeat
  return TimingCurve::easeInOut(1).progress(linear);
}

double MeetingPulsingDot::scale() const {
  return still_ ? 1 : 0.8 + 0.4 * phase();
}

double MeetingPulsingDot::opacity() const {
  return still_ ? 1 : 0.4 + 0.6 * phase();
}

void MeetingPulsingDot::showEvent(QShowEvent*) {
  if (!still_)
    frames_.start();
}

void MeetingPulsingDot::hideEvent(QHideEvent*) {
  frames_.stop();
}

void MeetingPulsingDot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(MeetingPanelStyle::withAlpha(MeetingPanelStyle::accent(), opacity()));
  // At most 3 * 1.2 = 3.6, so 7.2 px across within the 8 px widget.
  const double r = diameter / 2 * scale();
  p.drawEllipse(QRectF(rect()).center(), r, r);
}

} // namespace orv
