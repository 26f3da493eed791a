/*
 * Draws the indicator from the clock at each paint, so no frame counter exists to drift. The wall
 * clock sets the lines' place in their cycle, and the other clock reading drives the cross-fade
 * between lines and check mark. The repeating timer merely requests repaints; showing, hiding and
 * a change of the finished flag all pass through one method that starts or stops it.
 */
#include "app/meetings/views/MeetingSaveAnimation.h"

#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/design/DesignColor.h"
#include "app/design/views/QtTokens.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

constexpr double referenceDate = 978307200.0; // 2001-01-01T00:00:00Z in Unix seconds
constexpr double cycleSeconds = 2.0;
constexpr int saveFrameMilliseconds = 34; // at most 30 frames a second
constexpr std::array lengths{1.0, 0.72, 0.5};

} // namespace

MeetingSaveAnimation::MeetingSaveAnimation(bool finished, double size, Clock& clock,
                                           QWidget* parent)
    : QWidget(parent), finished_(finished), size_(size), clock_(clock), check_(finished ? 1 : 0) {
  // Rounding up keeps a fractional size from being clipped, while painting still uses the exact
  // size.
  setFixedSize(static_cast<int>(std::ceil(size)), static_cast<int>(std::ceil(size)));
  setAttribute(Qt::WA_TranslucentBackground);
  setAccessibleName(finished ? "Meeting saved" : "Saving meeting");
  timer_.setInterval(saveFrameMilliseconds);
  connect(&timer_, &QTimer::timeout, this, [this] { update(); });
}

void MeetingSaveAnimation::setFinished(bool finished) {
  if (finished == finished_)
    return;
  finished_ = finished;
  check_.animate(finished ? 1 : 0, TimingCurve::easeOut(0.25), clock_.now(), ReduceMotion::isOn());
  setAccessibleName(finished ? "Meeting saved" : "Saving meeting");
  updateTicking();
  update();
}

void MeetingSaveAnimation::setOpacity(double opacity) {
  if (opacity == opacity_)
    return;
  opacity_ = opacity;
  update();
}

double MeetingSaveAnimation::cyclePosition(WallTime now) {
  const double seconds =
      std::chrono::duration<double>(now.time_since_epoch()).count() - referenceDate;
  const double cycles = seconds / cycleSeconds;
  // Using floor keeps the result in range before the reference date too: -0.25 cycles gives 0.75,
  // not -0.25.
  return cycles - std::floor(cycles);
}

// Line i starts growing at p = 0.2 * i and needs a quarter of the cycle. The last tenth fades it
// to nothing, so the jump back to the short length at p = 0 isn't seen.
MeetingSaveAnimation::Line MeetingSaveAnimation::line(int index, double p) {
  const double grow = 0.6 * std::clamp(4 * (p - 0.2 * index), 0.0, 1.0);
  const double fade = p <= 0.9 ? 1 : 10 * (1 - p);
  return {grow + 0.4, (grow + 0.25) * fade};
}

void MeetingSaveAnimation::paintLines(QPainter& painter, const QRectF& box, double p, bool still,
                                      double opacity) {
  // At size 12 the lines are 1.92 thick with gaps of 2.16, a block 10.08 high that leaves 0.96
  // above and below.
  const double size = box.width();
  const double thickness = size * 0.16;
  const double gap = size * 0.18;
  const double height = 3 * thickness + 2 * gap;
  double y = box.center().y() - height / 2;
  for (int i = 0; i < 3; ++i, y += thickness + gap) {
    const Line l = still ? Line{1.0, 0.85} : line(i, p);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(box.left(), y, size * lengths[i] * l.scale, thickness),
                           thickness / 2, thickness / 2);
    painter.setOpacity(opacity * l.opacity);
    painter.fillPath(capsule, Qt::white);
  }
  painter.setOpacity(1);
}

void MeetingSaveAnimation::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0, 0, size_, size_);
  const double check = std::clamp(check_.value(clock_.now()), 0.0, 1.0);
  if (check > 0) {
    painter.setOpacity(opacity_ * check);
    SymbolGlyph::draw(painter, "checkmark", box, size_ * 0.8, QFont::Bold,
                      toQColor(DesignColor::accent.dark));
    painter.setOpacity(1);
  }
  if (check < 1) {
    const bool still = ReduceMotion::isOn();
    paintLines(painter, box, still ? 0 : cyclePosition(clock_.wallNow()), still,
               opacity_ * (1 - check));
  }
  // The repeating timer is stopped once finished, so each paint requests the next one until the
  // fade settles; without this the check mark could stay half faded.
  if (finished_ && !check_.isSettled(clock_.now()))
    QTimer::singleShot(saveFrameMilliseconds, this, [this] { update(); });
}

void MeetingSaveAnimation::showEvent(QShowEvent*) {
  updateTicking();
}

void MeetingSaveAnimation::hideEvent(QHideEvent*) {
  updateTicking();
}

void MeetingSaveAnimation::updateTicking() {
  const bool ticking = isVisible() && !finished_ && !ReduceMotion::isOn();
  if (ticking && !timer_.isActive())
    timer_.start();
  else if (!ticking)
    timer_.stop();
}

} // namespace orv
