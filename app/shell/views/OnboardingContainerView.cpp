#include "app/shell/views/OnboardingContainerView.h"

namespace orv {

OnboardingContainerView::OnboardingContainerView(AppState&, std::function<void()> onSignInTapped,
                                                 bool isReplay, std::function<void()> onDismiss,
                                                 QWidget* parent)
    : PlaceholderScreen("Onboarding",
                        isReplay ? "Walking through the set-up again."
                                 : "Welcome to Orvindle. Set up dictation in a few steps.",
                        parent),
      isReplay_(isReplay) {
  addAction("Sign in", std::move(onSignInTapped));
  addAction("Close", std::move(onDismiss));
}

} // namespace orv
