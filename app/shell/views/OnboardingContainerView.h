#pragma once

#include "app/shell/views/PlaceholderScreen.h"

#include <memory>

namespace orv {

class AppState;
class OnboardingAccountModel;
class OnboardingSignupScreen;

// The onboarding flow; `isReplay` when walked again from settings. Until its steps exist it is
// a placeholder page with the account step over it: a signed-out user (or a replay) starts on
// the account step, whose back control shows the page ("Sign in", "Close" in a replay, and
// "Create an account" to return to the step).
class OnboardingContainerView final : public PlaceholderScreen {
  Q_OBJECT
public:
  OnboardingContainerView(AppState& state, std::function<void()> onSignInTapped, bool isReplay,
                          std::function<void()> onDismiss, QWidget* parent = nullptr);
  bool isReplay() const { return isReplay_; }
  // The account step while it is shown; null on the placeholder page.
  OnboardingSignupScreen* accountStep() const;
  const std::shared_ptr<OnboardingAccountModel>& accountModel() const { return account_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void showAccountStep(bool on);

  bool isReplay_;
  std::shared_ptr<OnboardingAccountModel> account_;
  OnboardingSignupScreen* step_ = nullptr;
};

} // namespace orv
