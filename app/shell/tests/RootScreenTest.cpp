/*
 * Checks decideRootScreen against a table of inputs, so a change in which input outranks another
 * shows up as a wrong screen.
 */
#include "app/shell/RootScreen.h"

#include <gtest/gtest.h>

using namespace orv;

// In the first row a signed-in, finished user still gets the launch screen, so initializing
// outranks the rest. In the last one a finished user who is not authenticated still gets
// onboarding.
TEST(RootScreen, DecisionTableTopToBottom) {
  User onboarded, unfinished, unknown;
  onboarded.onboardingComplete = true;
  unfinished.onboardingComplete = false;
  struct Case {
    bool initializing, authenticated;
    std::optional<User> user;
    bool showSignIn;
    RootScreen screen;
  } cases[] = {
      {true, true, onboarded, true, RootScreen::launch},
      {false, true, std::nullopt, false, RootScreen::mainWindow}, // no account record
      {false, true, onboarded, false, RootScreen::mainWindow},
      {false, true, unknown, false, RootScreen::mainWindow}, // absent counts as finished
      {false, true, unfinished, true, RootScreen::onboarding},
      {false, false, std::nullopt, true, RootScreen::signIn},
      {false, false, std::nullopt, false, RootScreen::onboarding},
      {false, false, onboarded, false, RootScreen::onboarding},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decideRootScreen(c.initializing, c.authenticated, c.user, c.showSignIn), c.screen);
}
