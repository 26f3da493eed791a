/*
 * Turns pill changes into timed animations and draws the scene from them. Showing the widget
 * starts the subclass's script, and hiding it stops the script. pillChanged() only records targets
 * and start times, and the values are read from the clock while painting. changed() wakes the
 * shared frame timer, which was given isMoving() as its test for motion. The waveform meter is
 * caught up inside the paint, so it doesn't depend on the frame rate.
 */
#include "app/onboarding/scenes/views/OnbDictationScene.h"

#include "base/SettingsStore.h"

#include "app/onboarding/flow/views/FrameTicker.h"
#include "app/onboarding/scenes/OnboardingDesktopGeometry.h"
#include "app/onboarding/scenes/views/OnbTimeBase.h"
#include "app/onboarding/scenes/views/OnbWave.h"
#include "app/onboarding/scenes/views/OnboardingDesktop.h"
#include "platform/screens/ReduceMotion.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orv {

OnbDictationScene::OnbDictationScene(const QString& accessibilityLabel, Clock& clock,
                                     Executor& main, QWidget* parent)
    : QWidget(parent), clock_(clock), main_(main), keySettings_(&SettingsStore::standard()),
      caret_(new QTimer(this)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The label arrives as text because spokenLabel() is pure virtual and has no subclass version to
  // call during construction.
  setAccessibleName(accessibilityLabel);
  caret_->setInterval(500);
  connect(caret_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  FrameTicker::shared().add(this, [this] { return isMoving(); });
}

// The shared timer holds a callback that captures this scene, so the entry has to go before the
// scene does.
OnbDictationScene::~OnbDictationScene() {
  FrameTicker::shared().remove(this);
}

void OnbDictationScene::setKeySettings(const SettingsStore& settings) {
  // Only the address is kept, so the settings must outlive the scene or be replaced first.
  keySettings_ = &settings;
  setAccessibleName(spokenLabel(keys()));
  update();
}

void OnbDictationScene::follow(AnimatedValue& value, double target,
                               const std::optional<TimingCurve>& curve, TimePoint now) {
  if (curve)
    value.animate(target, *curve, now);
  else
    value.set(target);
}

void OnbDictationScene::pillChanged(const OnbNotchPill& before, const OnbNotchPill& after,
                                    const std::optional<TimingCurve>& curve) {
  const TimePoint now = clock_.now();
  if (before.phase != after.phase) {
    fromPhase_ = before.phase;
    // The fade restarts from 0 even if an earlier one was still running; without a curve it sits
    // at 1, so the old phase doesn't show.
    phaseProgress_.set(curve ? 0 : 1);
    follow(phaseProgress_, 1, curve, now);
  }
  if (before.badgeOn != after.badgeOn)
    follow(badgeShown_, after.badgeOn ? 1 : 0, curve, now);
  // The island grows and shrinks on its own curves; a change without animation (a new cycle's
  // reset) switches it at once.
  after.apply(island_, now, curve.has_value());
  // A pill switched off at once also drops its meter history, so the next cycle doesn't open with
  // old bars.
  if (!after.on && !curve)
    levels_ = MiniWaveformLevels();
}

void OnbDictationScene::catchUpLevels(TimePoint now) {
  // The meter smooths its level once every 1/60 s of the clock, however often it is drawn.
  constexpr double rate = 60;
  const auto ticks = long(std::floor(toSeconds(now - levelsTickedAt_) * rate));
  if (ticks <= 0)
    return;
  // Advances by whole ticks, not to `now`, to keep the remainder: after 40 ms, 2 ticks run and
  // about 6.7 ms carry over to the next call.
  levelsTickedAt_ +=
      std::chrono::duration_cast<Duration>(std::chrono::duration<double>(ticks / rate));
  const OnbNotchPill p = pill();
  const bool listening = p.on && p.phase == OnbNotchPill::Phase::recording;
  const double level =
      listening ? OnbWave::level(OnbTimeBase::seconds(clock_.wallNow()), !reduceMotion_) : 0;
  // After a long gap at most 60 steps run, though the time of all ticks was already consumed: 5 s
  // counts as 300 ticks but smooths 60 times.
  for (long i = 0, n = std::min(ticks, 60L); i < n; ++i)
    levels_.tick(level, 6);
}

void OnbDictationScene::changed() {
  FrameTicker::shared().wake();
  update();
}

bool OnbDictationScene::isMoving() const {
  const TimePoint now = clock_.now();
  // Transitions keep frames coming even under reduced motion; only the endless pill movement below
  // depends on that setting.
  if (island_.isMoving(now) || !phaseProgress_.isSettled(now) || !badgeShown_.isSettled(now) ||
      isAnimating(now))
    return true;
  // The pill's wave, dots and pulsing text move while it is shown and motion is allowed.
  return island_.isOn() && !reduceMotion_ && pill().phase != OnbNotchPill::Phase::done;
}

void OnbDictationScene::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Read before startScript() so that the script can consult reducedMotion(). Resetting the tick
  // time keeps hidden time out of the meter.
  reduceMotion_ = ReduceMotion::isOn();
  levelsTickedAt_ = clock_.now();
  caret_->start();
  startScript();
  changed();
}

void OnbDictationScene::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  caret_->stop();
  stopScript();
}

void OnbDictationScene::paintScene(QPainter& p, const QSizeF& size) {
  const TimePoint now = clock_.now();
  const double t = OnbTimeBase::seconds(clock_.wallNow());
  const double screen = OnboardingDesktopGeometry::screenWidth(size.width(), size.height());
  const double pixelsPerPoint =
      screen / OnboardingDesktopGeometry::canvasWidth * std::max(1.0, devicePixelRatioF()) * 1.5;
  catchUpLevels(now);
  const OnbNotchPill shown = pill();
  OnbNotchPill::Motion motion;
  motion.fromPhase = fromPhase_;
  // Clamped because a timing curve may overshoot its end, while the fades expect 0 to 1.
  motion.phaseProgress = std::clamp(phaseProgress_.value(now), 0.0, 1.0);
  motion.badgeShown = std::clamp(badgeShown_.value(now), 0.0, 1.0);
  OnboardingDesktop::paint(
      p, size, appName(), true,
      [&](QPainter& canvas) { paintContent(canvas, now, pixelsPerPoint); },
      [&](QPainter& canvas) { shown.paint(canvas, island_, now, t, levels_, motion); });
}

void OnbDictationScene::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  paintScene(painter, size());
}

} // namespace orv
