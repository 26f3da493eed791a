#pragma once

#include "app/shell/views/PlaceholderScreen.h"

namespace orv {

class AppState;

// The onboarding flow; `isReplay` when walked again from settings.
class OnboardingContainerView final : public PlaceholderScreen {
  Q_OBJECT
public:
  OnboardingContainerView(AppState& state, std::function<void()> onSignInTapped, bool isReplay,
                          std::function<void()> onDismiss, QWidget* parent = nullptr);
  bool isReplay() const { return isReplay_; }

private:
  bool isReplay_;
};

} // namespace orv
