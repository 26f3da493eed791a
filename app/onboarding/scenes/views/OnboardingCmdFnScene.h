#pragma once

#include "app/onboarding/mockups/WordEnds.h"
#include "app/onboarding/scenes/OnboardingCmdFnTimeline.h"
#include "app/onboarding/scenes/views/OnbDictationScene.h"
#include "app/onboarding/scenes/views/OnbKeycap.h"
#include "base/MainExecutor.h"

#include <string>

namespace orv {

// The app step's preview: Command (Super) and Fn held on the drawn laptop, the pill opens with the
// application's badge and tone, the message lands in the application's window and is sent;
// WhatsApp and Gmail in Google Chrome (signed with `userName`) take turns, 8.8 s each. Reduce
// motion shows the WhatsApp chat with its whole message, unsent.
class OnboardingCmdFnScene : public OnbDictationScene {
public:
  static QString accessibilityLabel(const HotkeyNames& keys);
  static constexpr double keyRowY = 392;

  explicit OnboardingCmdFnScene(std::string userName, Clock& clock = Clock::system(),
                                Executor& main = MainExecutor::shared(), QWidget* parent = nullptr);

  const OnboardingCmdFnTimeline& timeline() const { return timeline_; }
  const OnboardingCmdFnTimeline::State& state() const { return timeline_.state(); }
  OnbNotchPill pill() const override;
  QString appName() const override;
  OnbKeycap commandKey() const;
  OnbKeycap fnKey() const;
  // How many application windows the scene has put up (a new one per row change).
  int windowIdentity() const { return windowIdentity_; }

protected:
  void startScript() override { timeline_.start(); }
  void stopScript() override { timeline_.stop(); }
  bool scriptIsStill() const override { return timeline_.isStill(); }
  void paintContent(QPainter& canvas, TimePoint now, double pixelsPerPoint) override;
  bool isAnimating(TimePoint now) const override;
  QString spokenLabel(const HotkeyNames& keys) const override { return accessibilityLabel(keys); }

private:
  void onChange(const OnboardingCmdFnTimeline::State& before,
                const OnboardingCmdFnTimeline::State& after,
                const std::optional<TimingCurve>& curve);

  WordEnds words_;
  int windowIdentity_ = 0;
  AnimatedValue listening_{0}, cmd_{0}, fn_{0};
  OnboardingCmdFnTimeline timeline_;
};

} // namespace orv
