/*
 * Puts a nudge into the model, has the presenter show it, and runs the nudge's action when asked.
 * Both constructors end in configure, which fills empty action hooks and builds the presenter, so
 * the other methods use them unchecked. The model is emptied by the callback given to the
 * presenter, not by dismiss directly.
 */
#include "app/notices/PillNudgeController.h"

#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/notices/NoticeActions.h"
#include "base/Log.h"
#include "platform/autostart/LoginItem.h"
#include "platform/workspace/Workspace.h"

namespace orv {

PillNudgeController& PillNudgeController::shared() {
  static PillNudgeController controller;
  return controller;
}

PillNudgeController::PillNudgeController() : PillNudgeController(Environment{}) {}

PillNudgeController::PillNudgeController(Environment environment) {
  configure(std::move(environment));
}

void PillNudgeController::configure(Environment environment) {
  env_ = std::move(environment);
  fillDefaults();
  // The callback captures this, so the controller must stay at its address while the presenter
  // lives.
  presenter_ = std::make_unique<NoticePresenter>(env_.presenter, stay,
                                                 [this] { model_.setNudge(std::nullopt); });
}

void PillNudgeController::fillDefaults() {
  Actions& a = env_.actions;
  if (!a.openURL)
    a.openURL = [](const std::string& url) { Workspace::shared().openURL(url); };
  if (!a.useMicrophone)
    a.useMicrophone = [](const std::string& uid) { AudioInputDeviceManager::shared().select(uid); };
  if (!a.activateApplication)
    a.activateApplication = [] { NoticeActions::activateApplication(); };
  if (!a.registerLoginItem)
    a.registerLoginItem = [] { return LoginItem::registerSelf(); };
}

void PillNudgeController::show(const PillNudge& nudge) {
  model_.setNudge(nudge);
  presenter_->present();
}

void PillNudgeController::dismiss() {
  presenter_->dismiss();
}

void PillNudgeController::performAction() {
  // Copied by value before dismiss, since the presenter's callback can empty the model and would
  // leave a reference dangling. With no nudge in the model it becomes Dismiss, which matches no
  // branch below and runs nothing.
  const PillNudgeAction action =
      model_.nudge() ? model_.nudge()->action : PillNudgeAction::dismiss();
  dismiss();
  const Actions& a = env_.actions;
  std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, PillNudgeAction::OpenURL>)
          a.openURL(v.url);
        else if constexpr (std::is_same_v<V, PillNudgeAction::UseMicrophone>)
          a.useMicrophone(v.uid);
        else if constexpr (std::is_same_v<V, PillNudgeAction::OpenMainWindow>)
          a.activateApplication();
        else if constexpr (std::is_same_v<V, PillNudgeAction::EnableLoginItem>) {
          // A returned value is the failure's text; an empty optional means success.
          if (auto error = a.registerLoginItem()) {
            Log::line("PillNudge", "Login item registration failed: " + *error);
            // The desktop has no settings page for login items to open instead.
          }
        }
      },
      action.value);
}

} // namespace orv
