#pragma once

#include "app/account/AccountServices.h"
#include "app/account/LoginRace.h"
#include "app/backend/AuthResponse.h"
#include "base/Executor.h"
#include "base/Outcome.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace orv {

class APIClient;
class AppState;
class AuthInputField;
class AuthPrimaryPillButton;
class AuthService;
class AuthSocialButton;
class ForgotPasswordView;
class KeychainManager;
class NotesCacheManager;
class SettingsStore;

// The window-filling sign-in screen for a returning user: e-mail and password, or Google, in
// the split shell; the password-reset screen replaces the form in place. On success the token
// is stored first, then the account is handed to the application state and the notes are
// fetched. The work it starts outlives the view.
class LoginView : public QWidget {
  Q_OBJECT
public:
  using GoogleSignIn = std::function<void(std::function<void(Outcome<AuthResponse>)>)>;
  struct Environment {
    AuthService& authService;
    APIClient& notesClient; // the notes service's backend client
    NotesCacheManager& notesCache;
    KeychainManager& keychain;
    SettingsStore& settings; // where a sign-in turns the dictation key on
    Executor& main;
    Executor& timer; // the log-in race's 15 s
    std::function<bool()> networkIsUp;
    GoogleSignIn signInWithGoogle;
    // Whether this installation has a Google client; none: it has.
    std::function<bool()> isGoogleSetUp;
    // The application's services, the standard settings, the main executor and the network
    // monitor.
    static Environment of(const AccountServices& services);
  };
  static constexpr const char* notSetUpGoogleTitle = "Google sign-in is not set up here";
  static constexpr double loginTimeLimit = LoginRace::timeLimitSeconds;

  LoginView(AppState& state, const AccountServices& services, std::function<void()> onCreateAccount,
            QWidget* parent = nullptr);
  LoginView(AppState& state, std::function<void()> onCreateAccount, Environment environment,
            QWidget* parent = nullptr);
  ~LoginView() override;

  bool isLoading() const { return isLoading_; }
  bool isGoogleLoading() const { return isGoogleLoading_; }
  QString errorMessage() const { return errorMessage_; }
  bool showForgotPassword() const { return showForgotPassword_; }

private:
  QWidget* makeForm();
  void render();
  void setShowForgotPassword(bool on);
  void signIn();
  void signInWithGoogle();
  void loginFailed(const std::exception_ptr& error);
  // Stores the token, turns the dictation key on, then hands the account over and refreshes the
  // notes.
  static void completeSignIn(const AuthResponse& response, AppState& state, const Environment& env);

  AppState& state_;
  std::function<void()> onCreateAccount_;
  Environment env_;
  bool isLoading_ = false;
  bool isGoogleLoading_ = false;
  bool googleSetUp_ = true;
  QString errorMessage_;
  bool showForgotPassword_ = false;

  QWidget* shell_ = nullptr;
  QPointer<ForgotPasswordView> reset_;
  AuthInputField* email_ = nullptr;
  AuthInputField* password_ = nullptr;
  QLabel* errorBox_ = nullptr;
  QLabel* reasonBox_ = nullptr; // why the start asks for a sign-in
  AuthSocialButton* google_ = nullptr;
  AuthPrimaryPillButton* signInButton_ = nullptr;
  std::shared_ptr<LoginView*> alive_;
};

} // namespace orv
