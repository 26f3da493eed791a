/*
 * Runs the sign-in screen: a form for email and password, a Google button, and a reset screen that
 * takes the form's place on request. The loading flags and the error text hold the state, and
 * render() copies them into the widgets. Password and Google sign-in take the same path: set the
 * flag, start the request, post the outcome to the main executor, then finish in completeSignIn().
 * The request callbacks hold a weak pointer to the view but their own copy of the environment, so
 * a successful sign-in is completed even if the view has been destroyed meanwhile.
 */
#include "app/account/views/LoginView.h"

#include "app/account/AuthService.h"
#include "app/account/LoginFormRules.h"
#include "app/account/LoginRace.h"
#include "app/account/OnboardingAccountModel.h"
#include "app/account/SignInHandOver.h"
#include "app/account/SocialAuthError.h"
#include "app/account/SocialAuthService.h"
#include "app/account/views/AuthFormParts.h"
#include "app/account/views/AuthInputField.h"
#include "app/account/views/AuthOrDivider.h"
#include "app/account/views/AuthPainting.h"
#include "app/account/views/AuthPrimaryPillButton.h"
#include "app/account/views/AuthSocialButton.h"
#include "app/account/views/ForgotPasswordView.h"
#include "app/account/views/SplitAuthShellView.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NotesService.h"
#include "app/design/Theme.h"
#include "app/dictation/take/views/Palette.h"
#include "app/integrations/OAuthProviders.h"
#include "app/notes/NotesCacheManager.h"
#include "app/state/AppState.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "platform/network/NetworkMonitor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

// Gathers the shared services into one value, which the other constructor also accepts ready-made.
// The initialisers are positional, so their order must match the struct's. The main executor is
// given twice, because the login race takes its timer as a separate entry.
LoginView::Environment LoginView::Environment::of(const AccountServices& services) {
  AuthService& auth = services.authService;
  Executor& main = MainExecutor::shared();
  return Environment{
      auth,
      services.apiClient,
      services.notesCache,
      KeychainManager::shared(),
      SettingsStore::standard(),
      main,
      main,
      [] { return NetworkMonitor::shared().isConnected(); },
      [&auth, &main](std::function<void(Outcome<AuthResponse>)> done) {
        SocialAuthService::signInOnce(auth, main, std::move(done));
      },
      [] { return !OAuthProviders::googleClientId().empty(); },
  };
}

// Only resolves the services; the building is left to the other constructor.
LoginView::LoginView(AppState& state, const AccountServices& services,
                     std::function<void()> onCreateAccount, QWidget* parent)
    : LoginView(state, std::move(onCreateAccount), Environment::of(services), parent) {}

LoginView::LoginView(AppState& state, std::function<void()> onCreateAccount,
                     Environment environment, QWidget* parent)
    : QWidget(parent), state_(state), onCreateAccount_(std::move(onCreateAccount)),
      env_(std::move(environment)), alive_(std::make_shared<LoginView*>(this)) {
  setObjectName("LoginView");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  setPalette(p);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The form comes first: render() uses the boxes, the fields and the buttons made there.
  shell_ = new SplitAuthShellView(makeForm(), this);
  layout->addWidget(shell_);
  render();
}

LoginView::~LoginView() {
  *alive_ = nullptr;
}

QWidget* LoginView::makeForm() {
  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(24);
  // Without a Google client nothing could start: the button says so and is not offered.
  const bool google = !env_.isGoogleSetUp || env_.isGoogleSetUp();
  // Asked once and remembered: render() uses this answer, so a client set up later shows only in a
  // new view. An environment without the function counts as set up.
  googleSetUp_ = google;
  column->addWidget(AuthFormParts::header(
      "Sign in to your account.",
      google ? "Continue with Google, or sign in with your email and password below."
             : "Sign in with your email and password below.",
      form));
  reasonBox_ = AuthFormParts::messageBox(AuthPainting::dark(Theme::accent), "reasonBox", form);
  column->addWidget(reasonBox_);
  errorBox_ = AuthFormParts::messageBox(AuthPainting::dark(Theme::error), "errorBox", form);
  column->addWidget(errorBox_);
  google_ = new AuthSocialButton(
      google ? "Continue with Google" : notSetUpGoogleTitle, AuthSocialButton::Icon::google, false,
      !google, [this] { signInWithGoogle(); }, form);
  google_->setObjectName("google");
  column->addWidget(google_);
  column->addWidget(new AuthOrDivider(form));

  auto* fields = new QVBoxLayout;
  fields->setSpacing(14);
  email_ = new AuthInputField("Email", "you@company.com", false, form);
  email_->setObjectName("email");
  email_->lineEdit()->setObjectName("email.edit");
  password_ = new AuthInputField("Password", QString(8, QChar(0x2022)), true, form);
  password_->setObjectName("password");
  password_->lineEdit()->setObjectName("password.edit");
  connect(email_, &AuthInputField::textChanged, this, [this] { render(); });
  connect(password_, &AuthInputField::textChanged, this, [this] { render(); });
  auto* passwordColumn = new QVBoxLayout;
  passwordColumn->setSpacing(6);
  passwordColumn->addWidget(password_);
  auto* forgot = AuthFormParts::textButton("Forgot password?", 12, QFont::Medium,
                                           AuthPainting::white(0.6), form);
  forgot->setObjectName("forgotPassword");
  forgot->setContentsMargins(0, 2, 0, 0);
  connect(forgot, &QPushButton::clicked, this, [this] {
    // No render() is needed here, because setShowForgotPassword() ends with one.
    errorMessage_.clear();
    setShowForgotPassword(true);
  });
  passwordColumn->addWidget(forgot, 0, Qt::AlignRight);
  fields->addWidget(email_);
  fields->addLayout(passwordColumn);
  column->addLayout(fields);

  auto* signInRow = new QHBoxLayout;
  signInRow->addStretch(1);
  signInButton_ = new AuthPrimaryPillButton(
      "Sign In", true, false, true, std::nullopt, [this] { signIn(); }, form);
  signInButton_->setObjectName("signIn");
  signInRow->addWidget(signInButton_, 0, Qt::AlignTop);
  column->addLayout(signInRow);

  // The row exists only with a callback, which is why its click handler can call the callback
  // without testing it.
  if (onCreateAccount_) {
    auto* createRow = new QHBoxLayout;
    createRow->setContentsMargins(0, 4, 0, 0);
    createRow->setSpacing(4);
    auto* question = new QLabel("New to Orvindle?", form);
    question->setObjectName("newToOrvindle");
    question->setFont(Palette::font(13, QFont::Normal));
    QPalette qp = question->palette();
    qp.setColor(QPalette::WindowText, AuthPainting::white(0.55));
    question->setPalette(qp);
    auto* create = AuthFormParts::textButton("Create an account", 13, QFont::DemiBold,
                                             AuthPainting::dark(Theme::accent), form);
    create->setObjectName("createAccount");
    // The callback runs last and the view is not used after it, so it is free to replace this
    // screen.
    connect(create, &QPushButton::clicked, this, [this] {
      errorMessage_.clear();
      render();
      onCreateAccount_();
    });
    createRow->addStretch(1);
    createRow->addWidget(question);
    createRow->addWidget(create);
    createRow->addStretch(1);
    column->addLayout(createRow);
  }
  // Once every part is there: the field's change renders the form.
  if (const auto& reason = state_.signInReason(); reason && !reason->email.empty())
    email_->setText(QString::fromStdString(reason->email));
  return form;
}

// Safe to call again at any time, since it works only from the current state: it runs after each
// edit of either field and after each change of a flag or message.
void LoginView::render() {
  const auto& why = state_.signInReason();
  reasonBox_->setText(why ? QString::fromStdString(why->text()) : QString());
  reasonBox_->setVisible(why.has_value());
  errorBox_->setText(errorMessage_);
  errorBox_->setVisible(!errorMessage_.isEmpty());
  google_->setIsLoading(isGoogleLoading_);
  // A running password sign-in blocks the Google button without a spinner. A running Google
  // sign-in sets both of the button's flags, so its spinner is drawn at the dimmed opacity.
  google_->setIsDisabled(isLoading_ || isGoogleLoading_ || !googleSetUp_);
  // One optional decides both the disabled state and the text that explains it, so the two cannot
  // disagree.
  auto reason = LoginFormRules::signInDisabledReason(email_->text().toStdString(),
                                                     password_->text().toStdString());
  signInButton_->setIsLoading(isLoading_);
  signInButton_->setIsDisabled(reason.has_value());
  signInButton_->setDisabledReason(reason ? std::optional(QString::fromStdString(*reason))
                                          : std::nullopt);
}

// Switches between the form and the reset screen. Asking for the state that already holds creates
// and removes nothing; it only sets the same visibility again and renders.
void LoginView::setShowForgotPassword(bool on) {
  showForgotPassword_ = on;
  if (on && !reset_) {
    // The binding goes through the weak pointer because the reset screen can outlive this view for
    // a moment: on leaving, it is detached from its parent and deleted later. Reading then gives
    // false, and writing does nothing.
    std::weak_ptr<LoginView*> weak = alive_;
    ValueBinding<bool> binding{[weak] {
                                 auto self = weak.lock();
                                 return self && *self && (*self)->showForgotPassword_;
                               },
                               [weak](bool value) {
                                 if (auto self = weak.lock(); self && *self)
                                   (*self)->setShowForgotPassword(value);
                               }};
    // A fresh screen every time: nothing typed there is kept.
    reset_ = new ForgotPasswordView(binding, env_.authService, env_.main, this);
    layout()->addWidget(reset_);
  } else if (!on && reset_) {
    // Called from the reset screen's own buttons: it goes once they have returned.
    reset_->hide();
    // Taken out of the layout and cleared at once, though the object lives until the event loop
    // deletes it. Asking for the reset screen again right away therefore builds a new one.
    layout()->removeWidget(reset_);
    reset_->setParent(nullptr);
    reset_->deleteLater();
    reset_ = nullptr;
  }
  // The shell shows exactly when the reset screen does not.
  shell_->setVisible(!on);
  if (reset_)
    reset_->setVisible(on);
  render();
}

void LoginView::signIn() {
  std::string email = email_->text().toStdString();
  std::string password = password_->text().toStdString();
  // Checked again here, so that no request starts with an empty field whatever state the button is
  // in.
  if (email.empty() || password.empty()) {
    errorMessage_ = LoginFormRules::missingFieldsText;
    render();
    return;
  }
  isLoading_ = true;
  errorMessage_.clear();
  render();
  std::weak_ptr<LoginView*> weak = alive_;
  // The callback must not reach these through the view, which may be gone by then. The state is
  // held by plain pointer, so it has to outlive the request.
  AppState* state = &state_;
  Environment env = env_;
  // The address goes as typed: the service trims and lower-cases it.
  LoginRace::run(env_.authService, env_.timer, email, password,
                 [weak, state, env](Outcome<AuthResponse> outcome) {
                   env.main.post([weak, state, env, outcome] {
                     // `view` is null when the screen was destroyed. A failure then has nowhere to
                     // be shown and is dropped, while a success still goes on to completeSignIn().
                     auto self = weak.lock();
                     LoginView* view = self ? *self : nullptr;
                     if (!outcome.ok()) {
                       if (view)
                         view->loginFailed(outcome.error());
                       return;
                     }
                     if (view) {
                       // The view is updated before the hand-over and not used after it, so what
                       // follows may take the screen away.
                       view->isLoading_ = false;
                       view->render();
                     }
                     completeSignIn(outcome.value(), *state, env);
                   });
                 });
}

// The network is asked at the moment of failure, not when the request started, and the answer goes
// into the choice of message.
void LoginView::loginFailed(const std::exception_ptr& error) {
  errorMessage_ = QString::fromStdString(LoginFormRules::errorMessage(error, env_.networkIsUp()));
  isLoading_ = false;
  render();
}

// The counterpart of signIn() with its own flag, so the spinner appears on the button that was
// pressed.
void LoginView::signInWithGoogle() {
  isGoogleLoading_ = true;
  errorMessage_.clear();
  render();
  std::weak_ptr<LoginView*> weak = alive_;
  AppState* state = &state_;
  Environment env = env_;
  env_.signInWithGoogle([weak, state, env](Outcome<AuthResponse> outcome) {
    env.main.post([weak, state, env, outcome] {
      auto self = weak.lock();
      LoginView* view = self ? *self : nullptr;
      if (view) {
        // A closed Google page shows nothing.
        if (!outcome.ok() && !SocialAuthError::isCancellation(outcome.error()))
          view->errorMessage_ = QString::fromStdString(APIClient::describe(outcome.error()));
        // Cleared for success, failure and cancellation alike; otherwise the Google button would
        // stay blocked after a closed page.
        view->isGoogleLoading_ = false;
        view->render();
      }
      if (outcome.ok())
        completeSignIn(outcome.value(), *state, env);
    });
  });
}

// Takes what it needs as arguments and uses no view, since it may run after the view is gone. Both
// kinds of sign-in end here.
void LoginView::completeSignIn(const AuthResponse& response, AppState& state,
                               const Environment& env) {
  // The token is stored before the state learns of the account; a failed store does not stop
  // the sign-in.
  env.keychain.save(response.token, KeychainManager::tokenKey);
  // Sign-out removed the dictation key's switch; signing in here turns it on again, as the
  // onboarding's sign-in does.
  OnboardingAccountModel::enableFnHotkey(env.settings);
  // Comes last, so the token save has been attempted and the hotkey setting made before the
  // account is handed to the state.
  SignInHandOver::run(state, response.user, env.notesClient, env.notesCache, env.main);
}

} // namespace orv
