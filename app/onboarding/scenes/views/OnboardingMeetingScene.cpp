/*
 * Keeps one stage widget stretched over the scene and builds a new one whenever the mode changes.
 * The constructor and setMode both go through makeStage, which hands the stage two callbacks: one
 * names the application, the other builds the content for a given time and part. The content
 * callback reads the key settings each time it runs, so a change of settings needs a repaint and a
 * new label but no new stage.
 */
#include "app/onboarding/scenes/views/OnboardingMeetingScene.h"

#include "app/onboarding/flow/views/DecorationAccessibility.h"
#include "app/onboarding/scenes/views/OnbMtgMeetingContent.h"
#include "app/onboarding/scenes/views/OnbMtgStage.h"
#include "base/SettingsStore.h"

namespace orv {

OnboardingMeetingScene::OnboardingMeetingScene(OnboardingMeetingMode mode, Clock& clock,
                                               QWidget* parent)
    : QWidget(parent), mode_(mode), clock_(clock), keySettings_(&SettingsStore::standard()) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  makeStage();
}

QString OnboardingMeetingScene::appName(OnboardingMeetingMode mode) {
  return mode == OnboardingMeetingMode::inRoom ? QStringLiteral("Files")
                                               : QStringLiteral("Google Chrome");
}

// Keeps the address, not a copy, so the store given here must live as long as the scene draws from
// it.
void OnboardingMeetingScene::setKeySettings(const SettingsStore& settings) {
  keySettings_ = &settings;
  setAccessibleName(accessibilityLabel(mode_, HotkeyNames(settings)));
  stage_->update();
}

QString OnboardingMeetingScene::accessibilityLabel(OnboardingMeetingMode mode,
                                                   const HotkeyNames& keys) {
  return mode == OnboardingMeetingMode::inRoom
             ? tr("Preview: press %1 and M in a room and recording starts at the top centre of the "
                  "screen straight away")
                   .arg(QString::fromStdString(keys.fn()))
             : tr("Preview: the top centre of the screen asks to record a video call, then shows a "
                  "red dot, your level and the time");
}

void OnboardingMeetingScene::setMode(OnboardingMeetingMode mode) {
  if (mode == mode_)
    return;
  mode_ = mode;
  // A plain delete also takes the old stage out of the scene's children at once, so two stages
  // never overlap.
  delete stage_;
  stage_ = nullptr;
  makeStage();
}

void OnboardingMeetingScene::makeStage() {
  // Captured by value below, so a stage tells the story it was made for even after mode_ changes.
  const OnboardingMeetingMode mode = mode_;
  Clock* clock = &clock_;
  stage_ = new OnbMtgStage(
      loop, staticT, [mode](double) { return appName(mode); },
      [this, mode, clock](double t, OnbMtgPart part) {
        OnbMtgMeetingContent content;
        content.fnKey = QString::fromStdString(HotkeyNames(*keySettings_).fn());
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
  setAccessibleName(accessibilityLabel(mode, HotkeyNames(*keySettings_)));
  // Qt leaves a child hidden when it is added to a parent already on screen; during construction
  // the scene is not visible yet, and the stage appears together with it.
  if (isVisible())
    stage_->show();
}

void OnboardingMeetingScene::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  stage_->setGeometry(rect());
}

} // namespace orv
