/*
 * Puts a copy into the model, keeps the callbacks of its buttons beside it, and leaves placing,
 * fading and timing to the presenter. Once the presenter has ordered the panel out, its callback
 * clears copy, gate and actions, so the card keeps its text through the fade. The presenter is
 * built in configure, which the constructor therefore runs before anything can be shown.
 */
#include "app/notices/DictationGateNoticeController.h"

#include "app/dictation/capture/DictationSoundPlayer.h"
#include "app/notices/NoticeActions.h"

#include <utility>

namespace orv {

DictationGateNoticeController& DictationGateNoticeController::shared() {
  static DictationGateNoticeController controller;
  return controller;
}

DictationGateNoticeController::DictationGateNoticeController()
    : DictationGateNoticeController(Environment{}) {}

DictationGateNoticeController::DictationGateNoticeController(Environment environment) {
  configure(std::move(environment));
}

void DictationGateNoticeController::configure(Environment environment) {
  env_ = std::move(environment);
  if (!env_.playErrorCue)
    env_.playErrorCue = [] {
      auto& player = DictationSoundPlayer::shared();
      player.play(player.errorBuffer);
    };
  if (!env_.activateApplication)
    env_.activateApplication = [] { NoticeActions::activateApplication(); };
  // The new presenter replaces an earlier one, whose destructor cancels its pending dismissal.
  presenter_ = std::make_unique<NoticePresenter>(env_.presenter, stay, [this] {
    model_.setCopy(std::nullopt);
    currentGate_.reset();
    action_ = otherAction_ = nullptr;
  });
}

void DictationGateNoticeController::show(DictationGate gate) {
  auto copy = DictationGateNoticeCopy::of(gate);
  if (!copy)
    return;
  model_.setCopy(std::move(copy));
  currentGate_ = gate;
  // The callbacks of an earlier notice must not answer the button of this refusal.
  action_ = otherAction_ = nullptr;
  // The cue sounds only as the card appears, never for a change of text in place.
  const bool appearing = !presenter_->isVisible();
  if (appearing)
    env_.playErrorCue();
  presenter_->present();
}

void DictationGateNoticeController::showNotice(DictationGateNoticeCopy copy,
                                               std::function<void()> action,
                                               std::function<void()> otherAction) {
  model_.setCopy(std::move(copy));
  currentGate_.reset();
  action_ = std::move(action);
  otherAction_ = std::move(otherAction);
  presenter_->present();
}

void DictationGateNoticeController::dismiss() {
  presenter_->dismiss();
}

void DictationGateNoticeController::performAction() {
  // Taken out before the dismissal and run after it, so the action may itself show a new notice
  // and that one keeps its own callbacks.
  auto action = std::exchange(action_, nullptr);
  otherAction_ = nullptr;
  dismiss();
  if (action)
    return action();
  env_.activateApplication();
}

void DictationGateNoticeController::performOtherAction() {
  auto action = std::exchange(otherAction_, nullptr);
  action_ = nullptr;
  dismiss();
  if (action)
    action();
}

} // namespace orv
