#include "app/settings/views/PlacementPreviewLoop.h"

#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace orv {

DictationPlacementSceneStandIn::DictationPlacementSceneStandIn(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DictationPlacementSceneStandIn::setLevel(double value) {
  level = value;
  update();
}

void DictationPlacementSceneStandIn::paintEvent(QPaintEvent*) {
  const bool pill = shownPlacement() == DictationPlacement::pill;
  setAccessibleName(pill ? "Preview: dictation shows in a pill at the bottom centre"
                         : "Preview: dictation shows in the notch");
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = QRectF(rect()).adjusted(10, 10, -10, -10);
  // The screen.
  painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
  painter.setBrush(QColor(30, 34, 44));
  painter.drawRoundedRect(area, 8, 8);
  // The take, with bars that follow the level.
  const double width = area.width() * 0.3, height = std::max(12.0, area.height() * 0.12);
  const QRectF take = pill ? QRectF(area.center().x() - width / 2,
                                    area.bottom() - height - area.height() * 0.08, width, height)
                           : QRectF(area.center().x() - width / 2, area.top(), width, height);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawRoundedRect(take, height / 2, height / 2);
  painter.setBrush(QColor(80, 220, 140));
  const int bars = 5;
  for (int i = 0; i < bars; ++i) {
    const double bar = std::max(2.0, (height - 4) * level * (0.6 + 0.4 * std::sin(i * 1.3 + 1)));
    const double x = take.center().x() + (i - bars / 2) * 5.0 - 1.5;
    painter.drawRoundedRect(QRectF(x, take.center().y() - bar / 2, 3, bar), 1.5, 1.5);
  }
}

PlacementPreviewLoop::PlacementPreviewLoop(DictationPlacement placement, bool animates,
                                           double delay, QWidget* parent)
    : QWidget(parent), placement_(placement), animates_(animates), delay_(delay),
      scene_(new DictationPlacementSceneStandIn(this)), timer_(new QTimer(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  scene_->forcedPlacement = placement;
  scene_->holdsCamera = true;
  scene_->setLevel(level_);
  timer_->setInterval(stepMs);
  connect(timer_, &QTimer::timeout, this, &PlacementPreviewLoop::step);
}

double PlacementPreviewLoop::levelAt(double t) {
  return 0.12 + std::max(0.0, std::sin(0.9 * t)) *
                    (0.38 + 0.18 * std::sin(5.1 * t) + 0.1 * std::sin(11.3 * t + 1.2));
}

bool PlacementPreviewLoop::isRunning() const {
  return timer_->isActive();
}

void PlacementPreviewLoop::step() {
  setLevel(levelAt(double(started_.elapsed()) / 1000.0 + delay_));
}

void PlacementPreviewLoop::setLevel(double value) {
  level_ = value;
  scene_->setLevel(value);
}

void PlacementPreviewLoop::showEvent(QShowEvent*) {
  if (!animates_ || ReduceMotion::isOn()) {
    setLevel(0.4);
    return;
  }
  started_.start();
  step();
  timer_->start();
}

void PlacementPreviewLoop::hideEvent(QHideEvent*) {
  timer_->stop();
}

void PlacementPreviewLoop::resizeEvent(QResizeEvent*) {
  scene_->setGeometry(rect());
}

} // namespace orv
