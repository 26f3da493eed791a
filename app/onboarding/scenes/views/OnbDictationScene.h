#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/dictation/take/MiniWaveformLevels.h"
#include "app/onboarding/scenes/views/OnbAppScreen.h"
#include "app/onboarding/scenes/views/OnbNotchPill.h"
#include "app/onboarding/scenes/views/OnboardingNotchIsland.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "platform/hotkeys/HotkeyNames.h"

#include <QWidget>

#include <optional>

class QTimer;

namespace orv {

// What the two dictation scenes share: the drawn Mac with a mock window and the scene pill, a
// script started when the scene comes on screen and stopped when it leaves, the shared frame
// timer while something moves, and a half-second tick for the window's caret. One element for
// assistive technology, read out by its label.
class OnbDictationScene : public QWidget {
public:
  OnbDictationScene(const QString& accessibilityLabel, Clock& clock, Executor& main,
                    QWidget* parent);
  ~OnbDictationScene() override;

  QSize sizeHint() const override { return {560, 400}; }
  const OnboardingNotchIsland& island() const { return island_; }
  // Reduce motion as read when the script last started.
  bool reducedMotion() const { return reduceMotion_; }
  // The pill as the scene draws it now.
  virtual OnbNotchPill pill() const = 0;
  virtual QString appName() const = 0;
  // The whole picture for a box of `size` at the painter's origin.
  void paintScene(QPainter& painter, const QSizeF& size);
  // The settings the drawn keycaps and the label name the hot keys from (the application's own
  // unless given), read each time the scene is drawn.
  void setKeySettings(const SettingsStore& settings);
  HotkeyNames keys() const { return HotkeyNames(*keySettings_); }

protected:
  virtual void startScript() = 0;
  virtual void stopScript() = 0;
  virtual bool scriptIsStill() const = 0;
  // The layers under the menu bar, in canvas points.
  virtual void paintContent(QPainter& canvas, TimePoint now, double pixelsPerPoint) = 0;
  // Animations of the subclass still in flight.
  virtual bool isAnimating(TimePoint now) const = 0;
  // What assistive technology reads for the scene, with these keys.
  virtual QString spokenLabel(const HotkeyNames& keys) const = 0;

  // Moves `value` to `target` inside `curve`, or at once without one.
  static void follow(AnimatedValue& value, double target, const std::optional<TimingCurve>& curve,
                     TimePoint now);
  // The pill's phase changed inside `curve`: cross-fade from the old one.
  void pillChanged(const OnbNotchPill& before, const OnbNotchPill& after,
                   const std::optional<TimingCurve>& curve);
  void changed();

  Clock& clock_;
  Executor& main_;
  const SettingsStore* keySettings_;
  bool reduceMotion_ = false;
  OnbAppScreen::Cache windowCache_;

  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  bool isMoving() const;
  void catchUpLevels(TimePoint now);

  OnboardingNotchIsland island_{66, 58};
  MiniWaveformLevels levels_;
  TimePoint levelsTickedAt_{};
  OnbNotchPill::Phase fromPhase_ = OnbNotchPill::Phase::recording;
  AnimatedValue phaseProgress_{1};
  AnimatedValue badgeShown_{0};
  QTimer* caret_;
};

} // namespace orv
