#pragma once

#include "app/onboarding/mockups/WordEnds.h"
#include "app/onboarding/scenes/OnboardingFnFnTimeline.h"
#include "app/onboarding/scenes/views/OnbDictationScene.h"
#include "app/onboarding/scenes/views/OnbKeycap.h"
#include "base/MainExecutor.h"

namespace orv {

// The dictate step's preview: on the drawn laptop with Gmail open in Google Chrome, Fn is tapped
// twice, the pill opens over the notch and counts while the words land in the mail, a hint asks
// for one tap to finish, then "Writing", "Pasted", and again every 9.6 s. Reduce motion shows the
// whole text and nothing else.
class OnboardingFnFnScene : public OnbDictationScene {
public:
  static QString accessibilityLabel(const HotkeyNames& keys);
  static constexpr double hintY = 40;
  static constexpr double keyAreaY = 386;

  explicit OnboardingFnFnScene(Clock& clock = Clock::system(),
                               Executor& main = MainExecutor::shared(), QWidget* parent = nullptr);

  const OnboardingFnFnTimeline& timeline() const { return timeline_; }
  const OnboardingFnFnTimeline::State& state() const { return timeline_.state(); }
  OnbNotchPill pill() const override;
  QString appName() const override { return "Google Chrome"; }
  OnbKeycap keycap() const;
  // The Fn key's frame (centred, as wide as its keycap) and the taps label's line in canvas
  // points (the label keeps its line).
  QRectF keyFrame() const;
  static QRectF tapsLabelFrame();

protected:
  void startScript() override { timeline_.start(); }
  void stopScript() override { timeline_.stop(); }
  bool scriptIsStill() const override { return timeline_.isStill(); }
  void paintContent(QPainter& canvas, TimePoint now, double pixelsPerPoint) override;
  bool isAnimating(TimePoint now) const override;
  QString spokenLabel(const HotkeyNames& keys) const override { return accessibilityLabel(keys); }

private:
  void onChange(const OnboardingFnFnTimeline::State& before,
                const OnboardingFnFnTimeline::State& after,
                const std::optional<TimingCurve>& curve);

  WordEnds words_;
  AnimatedValue listening_{0}, down_{0}, live_{0}, label_{0}, hint_{0};
  QString labelText_;
  OnboardingFnFnTimeline timeline_;
};

} // namespace orv
