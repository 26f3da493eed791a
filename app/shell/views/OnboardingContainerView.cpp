/*
 * Lays the account step over the placeholder page and switches between them by hiding or showing
 * the step, which stays alive throughout. The constructor decides whether there is a step at all;
 * the other methods work on what it left.
 */
#include "app/shell/views/OnboardingContainerView.h"

#include "app/account/OnboardingAccountModel.h"
#include "app/account/views/OnboardingSignupScreen.h"
#include "app/shell/AppState.h"
#include "app/shell/DIContainer.h"

namespace orv {

OnboardingContainerView::OnboardingContainerView(AppState& state,
                                                 std::function<void()> onSignInTapped,
                                                 bool isReplay, std::function<void()> onDismiss,
                                                 QWidget* parent)
    : PlaceholderScreen("Onboarding",
                        isReplay ? "Walking through the set-up again."
                                 : "Welcome to Orvindle. Set up dictation in a few steps.",
                        parent),
      isReplay_(isReplay) {
  addAction("Sign in", std::move(onSignInTapped));
  // Copied rather than moved, since a replay hands the same callback to the step below.
  addAction("Close", onDismiss);
  // A signed-in user who has not finished onboarding has an account already.
  if (state.isAuthenticated() && !isReplay)
    return;
  account_ = std::make_shared<OnboardingAccountModel>();
  account_->isReplay = isReplay;
  account_->configure(state, DIContainer::shared());
  // Left empty outside a replay, so the step gets an exit callback only when the flow is walked
  // again.
  std::function<void()> onExitReplay = isReplay ? onDismiss : std::function<void()>();
  step_ = new OnboardingSignupScreen(
      account_, [this] { showAccountStep(false); }, onExitReplay, this);
  addAction("Create an account", [this] { showAccountStep(true); });
  step_->setGeometry(rect());
  step_->raise();
}

// Tests isHidden() rather than isVisible(): a step not explicitly hidden counts even before its
// window is on screen.
OnboardingSignupScreen* OnboardingContainerView::accountStep() const {
  return step_ && !step_->isHidden() ? step_ : nullptr;
}

// Needs step_ to exist; both callers are set up only after the early return for signed-in users.
void OnboardingContainerView::showAccountStep(bool on) {
  step_->setVisible(on);
  if (on) {
    step_->raise();
    step_->setFocus();
  }
}

void OnboardingContainerView::resizeEvent(QResizeEvent* event) {
  PlaceholderScreen::resizeEvent(event);
  // No layout manages the overlay, so it is resized by hand; step_ is null for a signed-in user
  // outside a replay.
  if (step_)
    step_->setGeometry(rect());
}

} // namespace orv
