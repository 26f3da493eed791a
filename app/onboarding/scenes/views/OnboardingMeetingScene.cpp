#include "app/onboarding/scenes/views/OnboardingMeetingScene.h"

#include "app/onboarding/flow/views/DecorationAccessibility.h"
#include "app/onboarding/scenes/views/OnbMtgMeetingContent.h"
#include "app/onboarding/scenes/views/OnbMtgStage.h"

namespace orv {

OnboardingMeetingScene::OnboardingMeetingScene(OnboardingMeetingMode mode, Clock& clock,
                                               QWidget* parent)
    : QWidget(parent), mode_(mode), clock_(clock) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  makeStage();
}

QString OnboardingMeetingScene::appName(OnboardingMeetingMode mode) {
  return mode == OnboardingMeetingMode::inRoom ? QStringLiteral("Finder")
                                               : QStringLiteral("Google Chrome");
}

QString OnboardingMeetingScene::accessibilityLabel(OnboardingMeetingMode mode) {
  return mode == OnboardingMeetingMode::inRoom
             ? tr("Preview: press fn and M in a room and the notch starts recording straight away")
             : tr("Preview: the notch asks to record a video call, then shows a red dot, your "
                  "level and the time");
}

void OnboardingMeetingScene::setMode(OnboardingMeetingMode mode) {
  if (mode == mode_)
    return;
  mode_ = mode;
  delete stage_;
  stage_ = nullptr;
  makeStage();
}

void OnboardingMeetingScene::makeStage() {
  const OnboardingMeetingMode mode = mode_;
  Clock* clock = &clock_;
  stage_ = new OnbMtgStage(
      loop, staticT, [mode](double) { return appName(mode); },
      [mode, clock](double t, OnbMtgPart part) {
        OnbMtgMeetingContent content;
        content.t = t;
        content.mode = mode;
        content.part = part;
        content.clock = clock;
        return content.drawing();
      },
      clock_, this);
  // The scene speaks for the stage: its drawn texts are not read one by one.
  DecorationAccessibility::hide(stage_);
  stage_->setGeometry(rect());
  setAccessibleName(accessibilityLabel(mode));
  if (isVisible())
    stage_->show();
}

void OnboardingMeetingScene::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  stage_->setGeometry(rect());
}

} // namespace orv
