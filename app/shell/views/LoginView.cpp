/*
 * Fills the placeholder screen with the sign-in text and one action that runs onCreateAccount.
 */
#include "app/shell/views/LoginView.h"

namespace orv {

LoginView::LoginView(AppState&, std::function<void()> onCreateAccount, QWidget* parent)
    : PlaceholderScreen("Sign in", "Sign in with your e-mail address and password.", parent) {
  addAction("Create account", std::move(onCreateAccount));
}

} // namespace orv
