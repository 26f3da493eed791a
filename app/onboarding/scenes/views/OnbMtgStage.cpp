/*
 * Plays a scene in a loop inside a widget that lets mouse events through. For each picture
 * paintScene() turns the clock into a scene time, asks the content for its four layers at that
 * time and hands them to the desktop painter. The island object is kept from one picture to the
 * next, since its animation needs to know the earlier state. A shared ticker drives repainting
 * while isMoving() holds. paintLayers() draws a single time without a widget and without that kept
 * state.
 */
#include "app/onboarding/scenes/views/OnbMtgStage.h"

#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/scenes/views/OnbMtgLayer.h"
#include "app/onboarding/scenes/views/OnboardingDesktop.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>

#include <cmath>

namespace orv {

namespace {

// The island layer drawn by an island set as `wanted`.
void paintStageIsland(QPainter& canvas, const OnboardingNotchIsland& island,
                      const OnbMtgIsland& wanted, TimePoint now) {
  island.paint(canvas, now, wanted.left, wanted.right);
}

// The content's drawing of a scaled layer.
void paintStageLayer(QPainter& canvas, const OnbMtgDrawing& drawing) {
  if (drawing.paint)
    OnbMtgLayer{drawing.paint}.paint(canvas);
}

} // namespace

// The clock is held by reference and must outlive the stage.
OnbMtgStage::OnbMtgStage(double loop, double staticT, AppName appName, Content content,
                         Clock& clock, QWidget* parent)
    : QWidget(parent), loop_(loop), staticT_(staticT), appName_(std::move(appName)),
      content_(std::move(content)), clock_(clock) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The callback captures `this`, so the destructor has to remove it from the shared ticker.
  FrameTicker::shared().add(this, [this] { return isMoving(); });
}

OnbMtgStage::~OnbMtgStage() {
  FrameTicker::shared().remove(this);
}

double OnbMtgStage::sceneTime(double elapsed, double loop) {
  // Written as a negation so that a NaN loop is caught along with zero and negative ones.
  if (!(loop > 0) || !std::isfinite(elapsed))
    return 0;
  // With a loop of 5, an elapsed 13 gives 3. fmod keeps the sign, so -2 stays -2 and becomes 3 by
  // the addition below.
  double t = std::fmod(elapsed, loop);
  if (t < 0) // a clock set back still lands inside the loop
    t += loop;
  return t;
}

// Reduced motion always shows the fixed time; otherwise the scene stays at 0 until the first show
// sets the start.
double OnbMtgStage::sceneTime() const {
  if (ReduceMotion::isOn())
    return staticT_;
  if (!start_)
    return 0;
  return sceneTime(toSeconds(clock_.now() - *start_), loop_);
}

QString OnbMtgStage::appName() const {
  return appName_ ? appName_(sceneTime()) : QString();
}

// Points into the stage's own member, so the result is valid until the next picture replaces it.
const OnbMtgIsland* OnbMtgStage::islandNow() const {
  return islandNow_ ? &*islandNow_ : nullptr;
}

bool OnbMtgStage::isMoving() const {
  // Asked first so that an island change still under way gets its frames even when motion is
  // reduced.
  if (island_ && island_->isMoving(clock_.now()))
    return true;
  return !ReduceMotion::isOn();
}

void OnbMtgStage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The clock starts when the stage is first shown and keeps that start from then on.
  if (!start_)
    start_ = clock_.now();
  FrameTicker::shared().wake();
  update();
}

void OnbMtgStage::updateIsland(const std::optional<OnbMtgIsland>& wanted, TimePoint now) {
  // Storing an empty value hides the island but leaves island_ alive, so its state is carried on
  // when the island is wanted again.
  islandNow_ = wanted;
  if (!wanted)
    return;
  if (!island_) {
    // The first picture shows the island as it is; only later changes animate.
    island_.emplace(wanted->leftWidth, wanted->rightWidth, wanted->on);
    return;
  }
  island_->setWidths(wanted->leftWidth, wanted->rightWidth);
  island_->setOn(wanted->on, now, ReduceMotion::isOn());
}

void OnbMtgStage::paintScene(QPainter& painter, const QSizeF& size) {
  const TimePoint now = clock_.now();
  const double t = sceneTime();
  // Reduce motion switched off while the stage stood still: the next picture starts the ticks
  // again.
  if (isVisible() && isMoving())
    FrameTicker::shared().wake();
  if (!content_) {
    OnboardingDesktop::paint(painter, size, appName_ ? appName_(t) : QString(), true, {}, {});
    return;
  }
  // All four layers are asked for the same `t`, so the pointer, cards and island stay in step.
  const OnbMtgDrawing windows = content_(t, OnbMtgPart::windows);
  const OnbMtgDrawing cards = content_(t, OnbMtgPart::cards);
  const OnbMtgDrawing island = content_(t, OnbMtgPart::island);
  const OnbMtgDrawing cursor = content_(t, OnbMtgPart::cursor);
  // Has to come before the desktop is painted, because the closure below reads island_ and
  // islandNow_.
  updateIsland(island.island, now);
  OnboardingDesktop::paint(
      painter, size, appName_ ? appName_(t) : QString(), true,
      [&](QPainter& canvas) { paintStageLayer(canvas, windows); },
      [&](QPainter& canvas) {
        paintStageLayer(canvas, cards);
        // A layer given as a plain drawing is painted in canvas points, without the scale the
        // other layers get. The pointer follows last so that it stays on top.
        if (island_ && islandNow_)
          paintStageIsland(canvas, *island_, *islandNow_, now);
        else if (island.paint)
          island.paint(canvas, QRectF(0, 0, 760, 493.24));
        paintStageLayer(canvas, cursor);
      });
}

void OnbMtgStage::paintLayers(QPainter& canvas, double t, const Content& content) {
  if (!content)
    return;
  paintStageLayer(canvas, content(t, OnbMtgPart::windows));
  paintStageLayer(canvas, content(t, OnbMtgPart::cards));
  const OnbMtgDrawing island = content(t, OnbMtgPart::island);
  if (island.island) {
    // A fresh island starts in its wanted state with no change to animate, so the time passed to
    // it can be a default one.
    const OnboardingNotchIsland settled(island.island->leftWidth, island.island->rightWidth,
                                        island.island->on);
    paintStageIsland(canvas, settled, *island.island, TimePoint{});
  } else if (island.paint) {
    island.paint(canvas, QRectF(0, 0, 760, 493.24));
  }
  paintStageLayer(canvas, content(t, OnbMtgPart::cursor));
}

void OnbMtgStage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  paintScene(painter, size());
}

} // namespace orv
