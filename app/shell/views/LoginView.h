/*
 * Declares the sign-in page as a placeholder screen whose action runs the caller's callback.
 */
#pragma once

#include "app/shell/views/PlaceholderScreen.h"

namespace orv {

class AppState;

// The sign-in screen.
class LoginView final : public PlaceholderScreen {
  Q_OBJECT
public:
  LoginView(AppState& state, std::function<void()> onCreateAccount, QWidget* parent = nullptr);
};

} // namespace orv
