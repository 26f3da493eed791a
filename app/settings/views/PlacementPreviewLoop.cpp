/*
 * Feeds a placement scene with a level computed from the time since the widget was shown.
 * showEvent sets the starting time and starts the timer, each tick goes through step and setLevel
 * to the scene, and hideEvent stops the timer. Since the level depends on the clock and not on a
 * count of ticks, a late tick does not slow the curve.
 */
#include "app/settings/views/PlacementPreviewLoop.h"

#include "app/onboarding/flow/views/DictationPlacementScene.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

constexpr double previewCornerRadius = 12;

} // namespace

PlacementPreviewLoop::PlacementPreviewLoop(DictationPlacement placement, bool animates,
                                           double delay, SettingsStore& settings, Clock& clock,
                                           Executor& main, QWidget* parent)
    : QWidget(parent), delay_(delay), animates_(animates), clock_(clock),
      scene_(new DictationPlacementScene(stillLevel, true, false, QString(), false, placement, true,
                                         settings, clock, main, this)),
      timer_(new QTimer(this)) {
  // Mouse events pass by this widget and its scene to whatever lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setMinimumHeight(heightForWidth(160));
  timer_->setInterval(stepMs);
  connect(timer_, &QTimer::timeout, this, &PlacementPreviewLoop::step);
}

// The first sine is cut at zero, so a cycle of 2π / 0.9, about 7 s, swells for one half and rests
// at 0.12 for the other. The bracket stays between 0.10 and 0.66, which keeps the level within
// 0.12 and 0.78. At t = 1.745 it is about 0.12 + 0.38 + 0.09 + 0.09 = 0.68.
double PlacementPreviewLoop::levelAt(double t) {
  return 0.12 + std::max(0.0, std::sin(0.9 * t)) *
                    (0.38 + 0.18 * std::sin(5.1 * t) + 0.1 * std::sin(11.3 * t + 1.2));
}

int PlacementPreviewLoop::heightForWidth(int width) const {
  return int(std::lround(width / aspectRatio));
}

bool PlacementPreviewLoop::isRunning() const {
  return timer_->isActive();
}

void PlacementPreviewLoop::step() {
  setLevel(levelAt(toSeconds(clock_.now() - started_)));
}

void PlacementPreviewLoop::setLevel(double value) {
  level_ = value;
  scene_->setLevel(value);
}

void PlacementPreviewLoop::showEvent(QShowEvent*) {
  // Reduced motion is looked up only here, so a change of that setting takes effect the next time
  // the widget is shown.
  if (!animates_ || ReduceMotion::isOn()) {
    setLevel(stillLevel);
    return;
  }
  // The start lies `delay` seconds back, so the two cards run the same curve apart.
  started_ = clock_.now() - seconds(delay_);
  // Sets the first level at once rather than one interval later.
  step();
  timer_->start();
}

void PlacementPreviewLoop::hideEvent(QHideEvent*) {
  timer_->stop();
}

// Fixing the height causes another resize, which ends there because the height then matches: 320
// wide gives 200, and the second pass finds 200.
void PlacementPreviewLoop::resizeEvent(QResizeEvent*) {
  // The card's layout gives the width; the height follows it at the preview's ratio.
  if (const int fitted = heightForWidth(width()); height() != fitted && width() > 0)
    setFixedHeight(fitted);
  // The scene sits inside the 1-point edge, clipped to the rounded shape.
  const QRect inner = rect().adjusted(1, 1, -1, -1);
  scene_->setGeometry(inner);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, inner.width(), inner.height()), previewCornerRadius - 1,
                       previewCornerRadius - 1);
  // Qt clips a child to its parent's rectangle, not to the rounded shape painted there, so the
  // mask has to cut the corners. Its radius is 12 - 1 = 11, as the scene lies 1 point further in.
  scene_->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void PlacementPreviewLoop::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-point inset puts the 1-point outline wholly inside the widget.
  const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(area, previewCornerRadius, previewCornerRadius);
  painter.fillPath(shape, QColor(0, 0, 0, int(0.35 * 255)));
  QRadialGradient glow(area.center(), 320);
  glow.setColorAt(0, QColor(255, 255, 255, int(0.06 * 255)));
  glow.setColorAt(1, QColor(0, 0, 0, int(0.25 * 255)));
  painter.fillPath(shape, glow);
  painter.setPen(QPen(QColor(255, 255, 255, int(0.06 * 255)), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shape);
}

} // namespace orv
