/*
 * Hosts one stage that fills the widget and draws the scene from the time it passes in: one
 * callback supplies the application's name, the other the drawing of a part, while the scene
 * itself only sizes and names it.
 */
#include "app/onboarding/scenes/views/OnboardingMeetingAfterScene.h"

#include "app/onboarding/flow/views/DecorationAccessibility.h"
#include "app/onboarding/scenes/OnbMtgAfterTimeline.h"
#include "app/onboarding/scenes/views/OnbMtgAfterContent.h"
#include "app/onboarding/scenes/views/OnbMtgStage.h"

namespace orv {

OnboardingMeetingAfterScene::OnboardingMeetingAfterScene(Clock& clock, QWidget* parent)
    : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // A pointer copy for the callback below, which is used after the constructor returns; the clock
  // must outlive the stage.
  Clock* cues = &clock;
  stage_ = new OnbMtgStage(
      loop, staticT, [](double t) { return appName(t); },
      [cues](double t, OnbMtgPart part) {
        return OnbMtgAfterContent{t, part, cues}.drawing();
      },
      clock, this);
  // The scene speaks for the stage: its drawn texts are not read one by one.
  DecorationAccessibility::hide(stage_);
  setAccessibleName(tr(accessibilityLabel));
}

QString OnboardingMeetingAfterScene::appName(double t) {
  return QString::fromStdString(OnbMtgAfterTimeline::appName(t));
}

void OnboardingMeetingAfterScene::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  stage_->setGeometry(rect());
}

} // namespace orv
