/*
 * Drives the account step of onboarding: it checks the typed fields, starts a sign-up, an e-mail
 * sign-in or a Google sign-in, and brings the reply back to the main executor. A failure clears
 * the busy flag and may set an error text. All successes meet in signedIn, which saves the token,
 * settles the onboarding answers, shows the success phase and, after a pause, hands the user to
 * the app state. Callbacks hold the model through shared_from_this, so it must be owned by a
 * shared pointer.
 */
#include "app/account/OnboardingAccountModel.h"

#include "app/account/AuthService.h"
#include "app/account/LoginFormRules.h"
#include "app/account/LoginRace.h"
#include "app/account/SignInHandOver.h"
#include "app/account/SocialAuthError.h"
#include "app/account/SocialAuthService.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/OnboardingRequest.h"
#include "app/backend/OnboardingResponse.h"
#include "app/integrations/OAuthProviders.h"
#include "app/state/AppState.h"
#include "base/CharacterClass.h"
#include "base/Graphemes.h"
#include "base/MainExecutor.h"
#include "base/SettingsDate.h"
#include "base/SettingsStore.h"
#include "base/SystemAccount.h"
#include "platform/network/NetworkMonitor.h"

#include <vector>

namespace orv {

using Model = OnboardingAccountModel;

// The build stops if the limit published here drifts from the one LoginRace applies.
static_assert(OnboardingAccountModel::loginTimeoutSeconds == LoginRace::timeLimitSeconds);

static std::function<AccountServices()>& standardServices() {
  // A local static exists from its first use, whatever order other files' statics start in.
  static std::function<AccountServices()> source;
  return source;
}

void OnboardingAccountModel::setStandardServices(std::function<AccountServices()> source) {
  standardServices() = std::move(source);
}

OnboardingAccountModel::Services
OnboardingAccountModel::Services::of(const AccountServices& services) {
  // Bound to the service itself, so the Google lambda stays valid after the AccountServices value
  // is gone; the service must still outlive the model's use of it.
  AuthService& auth = services.authService;
  Executor& main = MainExecutor::shared();
  return Services{
      auth,
      services.apiClient,
      KeychainManager::shared(),
      services.notesCache,
      SettingsStore::standard(),
      Clock::system(),
      main,
      main,
      [] { return NetworkMonitor::shared().isConnected(); },
      [&auth, &main](std::function<void(Outcome<AuthResponse>)> done) {
        SocialAuthService::signInOnce(auth, main, std::move(done));
      },
      [] { return !OAuthProviders::googleClientId().empty(); },
  };
}

OnboardingAccountModel::OnboardingAccountModel() {
  firstName.set(initialFirstName(accountFullName()));
}

std::function<void()> OnboardingAccountModel::observe(std::function<void()> slot) {
  // All the connections share this one slot, so any state it carries is common to them.
  auto shared = std::make_shared<std::function<void()>>(std::move(slot));
  auto call = [shared] { (*shared)(); };
  std::vector<std::function<void()>> undo;
  // The undo step refers to the field itself, so it must run while the model still exists.
  auto hook = [&](auto& field) {
    auto connection = field.changed.connect(call);
    undo.push_back([&field, connection] { field.changed.disconnect(connection); });
  };
  hook(mode);
  hook(phase);
  hook(firstName);
  hook(email);
  hook(password);
  hook(hasAgreedToLegal);
  hook(isSubmitting);
  hook(isGoogleLoading);
  hook(errorMessage);
  return [undo = std::move(undo)] {
    for (const auto& u : undo)
      u();
  };
}

void OnboardingAccountModel::configure(AppState& appState, const AccountServices& services) {
  configure(appState, Services::of(services));
}

void OnboardingAccountModel::configure(AppState& appState, Services services) {
  appState_ = appState.lifetime();
  services_.emplace(std::move(services));
  // The replay flag has to be set before configure, or the address is not picked up.
  if (isReplay)
    replayEmail = appState.user() ? std::optional(appState.user()->email) : std::nullopt;
}

OnboardingAccountModel::Services OnboardingAccountModel::services() {
  // The first call fetches the stored source and the second runs it. An empty source throws
  // std::bad_function_call, so configure or setStandardServices must come first.
  if (!services_)
    services_.emplace(Services::of(standardServices()()));
  return *services_;
}

bool OnboardingAccountModel::isGoogleSetUp() {
  // Drawing the screen makes no services: before they are made, the build's own answer.
  if (!services_)
    return !OAuthProviders::googleClientId().empty();
  // Services that carry no check count as set up.
  return !services_->isGoogleSetUp || services_->isGoogleSetUp();
}

std::string OnboardingAccountModel::cleanFirstName() const {
  return AuthService::normalisedName(firstName.get());
}

bool OnboardingAccountModel::isEmailValid() const {
  // The pieces are views into this string, so it has to live as long as they do.
  std::string address = AuthService::normalisedEmail(email.get());
  std::vector<std::string_view> pieces;
  std::string_view rest = address;
  while (!rest.empty()) {
    size_t at = rest.find('@');
    std::string_view piece = rest.substr(0, at);
    if (!piece.empty())
      pieces.push_back(piece);
    if (at == std::string_view::npos)
      break;
    rest.remove_prefix(at + 1);
  }
  return pieces.size() == 2 && pieces[1].find('.') != std::string_view::npos;
}

bool OnboardingAccountModel::isStrongPassword(std::string_view password) {
  // Splitting into graphemes makes an accented letter or an emoji count once towards the eight.
  // "Passw0rd" just passes.
  auto characters = Graphemes::split(password);
  bool upper = false, lower = false, digit = false;
  for (std::string_view c : characters) {
    upper = upper || CharacterClass::isUppercase(c);
    lower = lower || CharacterClass::isLowercase(c);
    digit = digit || CharacterClass::isDecimalDigit(CharacterClass::first(c));
  }
  return characters.size() >= 8 && upper && lower && digit;
}

std::string OnboardingAccountModel::initialFirstName(std::string_view fullName) {
  size_t start = fullName.find_first_not_of(' ');
  if (start == std::string_view::npos)
    return {};
  // "  Ann Lee" starts at 2 with the next space at 5, giving "Ann". With no later space the length
  // is huge and substr stops at the end.
  return std::string(fullName.substr(start, fullName.find(' ', start) - start));
}

std::string OnboardingAccountModel::accountFullName() {
  return SystemAccount::fullName();
}

void OnboardingAccountModel::setMode(Mode newMode) {
  if (isBusy())
    return;
  errorMessage.set("");
  mode.set(newMode);
}

void OnboardingAccountModel::resetToForm() {
  phase.set(Phase::form());
  errorMessage.set("");
  isSubmitting.set(false);
  isGoogleLoading.set(false);
}

void OnboardingAccountModel::enableFnHotkey() {
  enableFnHotkey(services().settings);
}

void OnboardingAccountModel::enableFnHotkey(SettingsStore& settings) {
  settings.set("globalHotkeyEnabled", true);
  settings.set("selectedHotkeyType", std::string("fn"));
}

void OnboardingAccountModel::recordLegalConsent() {
  Services s = services();
  SettingsDate::set(s.settings, "legalConsentAcceptedAt", s.clock.wallNow());
  s.settings.set("legalConsentTermsVersion", std::string(termsVersion));
  s.settings.set("legalConsentPrivacyVersion", std::string(privacyVersion));
}

void OnboardingAccountModel::submitSignUp() {
  // The checks run in this order and the first failure is the one shown; nothing is stored or sent
  // until all pass.
  if (!hasAgreedToLegal.get())
    return errorMessage.set(legalRequiredText);
  if (!isEmailValid())
    return errorMessage.set(checkEmailText);
  if (!isStrongPassword(password.get()))
    return errorMessage.set(passwordRuleText);
  isSubmitting.set(true);
  errorMessage.set("");
  // The hotkey and the consent are stored before the request, so they remain even if the sign-up
  // fails.
  enableFnHotkey();
  recordLegalConsent();
  runSignUp();
}

std::function<void(Outcome<AuthResponse>)> OnboardingAccountModel::onMain(Reply reply) {
  auto self = shared_from_this();
  // Fetched now, so the reply's thread does not touch the model's services; it only posts to this
  // executor.
  Executor* main = &services().main;
  return [self, main, reply](Outcome<AuthResponse> outcome) {
    main->post([self, reply, outcome] { reply(*self, outcome); });
  };
}

void OnboardingAccountModel::runSignUp() {
  services().authService.signup(AuthService::normalisedEmail(email.get()), password.get(),
                                cleanFirstName(), hasAgreedToLegal.get(),
                                onMain([](Model& m, const Outcome<AuthResponse>& outcome) {
                                  if (!outcome.ok()) {
                                    m.isSubmitting.set(false);
                                    return m.errorMessage.set(APIClient::describe(outcome.error()));
                                  }
                                  // A new account posts its answers regardless of the reply's
                                  // onboarding flag, and its address is remembered.
                                  m.signedIn(outcome.value(), true, true);
                                }));
}

void OnboardingAccountModel::submitSignIn() {
  // Only presence is checked here; the password rule applies to sign-up alone.
  if (AuthService::normalisedEmail(email.get()).empty() || password.get().empty())
    return errorMessage.set(LoginFormRules::missingFieldsText);
  isSubmitting.set(true);
  errorMessage.set("");
  enableFnHotkey();
  runSignIn();
}

void OnboardingAccountModel::runSignIn() {
  Services s = services();
  LoginRace::run(s.authService, s.timer, AuthService::normalisedEmail(email.get()), password.get(),
                 onMain([](Model& m, const Outcome<AuthResponse>& outcome) {
                   if (!outcome.ok()) {
                     m.isSubmitting.set(false);
                     return m.errorMessage.set(
                         LoginFormRules::errorMessage(outcome.error(), m.services().networkIsUp()));
                   }
                   // The answers are posted unless the reply says onboarding is already complete,
                   // so a returning user's are not sent again.
                   m.signedIn(outcome.value(), outcome.value().user.onboardingComplete != true);
                 }));
}

void OnboardingAccountModel::continueWithGoogle() {
  errorMessage.set("");
  // Consent is required and recorded only when creating an account; signing in goes straight on.
  if (mode.get() == Mode::signUp) {
    if (!hasAgreedToLegal.get())
      return errorMessage.set(googleLegalText);
    recordLegalConsent();
  }
  isGoogleLoading.set(true);
  enableFnHotkey();
  runGoogleSignIn();
}

void OnboardingAccountModel::runGoogleSignIn() {
  services().signInWithGoogle(onMain([](Model& m, const Outcome<AuthResponse>& outcome) {
    if (!outcome.ok()) {
      m.isGoogleLoading.set(false);
      // A cancelled sign-in clears the loading flag but shows no error.
      if (!SocialAuthError::isCancellation(outcome.error()))
        m.errorMessage.set(APIClient::describe(outcome.error()));
      return;
    }
    m.signedIn(outcome.value(), outcome.value().user.onboardingComplete != true);
  }));
}

void OnboardingAccountModel::signedIn(const AuthResponse& response, bool postAnswers,
                                      bool rememberSignupEmail) {
  // The token goes first; a store that fails does not stop the sign-in.
  services().keychain.save(response.token, KeychainManager::tokenKey);
  if (rememberSignupEmail)
    services().settings.set("signupEmail", AuthService::normalisedEmail(email.get()));
  // The token must be stored before this step, because the answers request depends on it.
  auto self = shared_from_this();
  markOnboarded(response.user, postAnswers,
                [self](User user) { self->showSuccessAndSignIn(user); });
}

void OnboardingAccountModel::markOnboarded(const User& user, bool postAnswers,
                                           std::function<void(User)> done) {
  User local = user;
  local.onboardingComplete = true;
  // Continues at once, without a request.
  if (!postAnswers)
    return done(local);
  Services s = services();
  OnboardingRequest answers{
      cleanFirstName(), {"slow_typing", "meeting_notes"}, std::nullopt, "note", false};
  Executor* main = &s.main;
  // The answers go once: any failure (no token, offline, a refusal, an odd reply) keeps the
  // local user.
  s.apiClient.post<std::optional<OnboardingResponse>>(
      "/api/onboarding", std::move(answers),
      [main, local, done](Outcome<std::optional<OnboardingResponse>> outcome) {
        User chosen = local;
        // The call must have succeeded, its body must be present, and that body must hold a user
        // before it replaces the local one.
        if (outcome.ok() && outcome.value() && outcome.value()->user) {
          chosen = *outcome.value()->user;
          // Set again so that both paths hand on a user marked complete.
          chosen.onboardingComplete = true;
        }
        // The client completes on a background executor, while the next step changes observed
        // fields.
        main->post([done, chosen] { done(chosen); });
      });
}

void OnboardingAccountModel::setSuccessTitle(const std::string& displayName) {
  phase.set(Phase::success(displayName.empty() ? "You're in" : "You're in, " + displayName));
}

void OnboardingAccountModel::showSuccessAndSignIn(const User& user, std::function<void()> done) {
  // The typed name wins over the account's, so "Ann" gives "You're in, Ann"; with neither, the
  // title is just "You're in".
  std::string name = cleanFirstName();
  if (name.empty())
    name = user.name.value_or("");
  setSuccessTitle(name);
  auto self = shared_from_this();
  // The busy flags stay set through the pause, and the captured pointer keeps the model alive
  // until it ends.
  services().timer.postAfter(seconds(successPauseSeconds), [self, user, done] {
    self->isSubmitting.set(false);
    self->isGoogleLoading.set(false);
    auto state = self->appState_.lock();
    // The model does not keep the app state alive. If it has gone, the hand-over is skipped but
    // the caller still hears that the step is over.
    if (!state || !*state) {
      if (done)
        done();
      return;
    }
    Services s = self->services();
    SignInHandOver::run(**state, user, s.apiClient, s.notesCache, s.main, done);
  });
}

} // namespace orv
