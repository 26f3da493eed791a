#include "app/shell/RootScreen.h"

namespace orv {

RootScreen decideRootScreen(bool isInitializing, bool isAuthenticated,
                            const std::optional<User>& user, bool showSignIn) {
  if (isInitializing)
    return RootScreen::launch;
  if (isAuthenticated) {
    // Signed in without an account record also opens the main window.
    if (!user || user->onboardingComplete.value_or(true))
      return RootScreen::mainWindow;
    return RootScreen::onboarding;
  }
  return showSignIn ? RootScreen::signIn : RootScreen::onboarding;
}

} // namespace orv
