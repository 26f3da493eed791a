#pragma once

#include "app/account/AccountServices.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/User.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/ObservedValue.h"
#include "base/Outcome.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

class APIClient;
class AppState;
class AuthService;
class KeychainManager;
class NotesCacheManager;
class SettingsStore;

// The account step of onboarding: the form's state and checks, the e-mail sign-up, the e-mail
// sign-in (against a 15 s limit) and Google, then the hand-over: the session token stored, the
// onboarding answers posted, the success title shown for 1.2 s, and the account handed to the
// application state. Main thread only; made with std::make_shared, and a running flow keeps the
// model alive until it has ended.
class OnboardingAccountModel : public std::enable_shared_from_this<OnboardingAccountModel> {
public:
  enum class Mode { signUp, signIn };
  struct Phase {
    enum class Kind { form, success };
    Kind kind = Kind::form;
    std::string title; // the success title; empty for the form

    static Phase form() { return {}; }
    static Phase success(std::string title) { return {Kind::success, std::move(title)}; }
    bool isSuccess() const { return kind == Kind::success; }
    bool operator==(const Phase& other) const {
      return kind == other.kind && (kind == Kind::form || title == other.title);
    }
  };
  using GoogleSignIn = std::function<void(std::function<void(Outcome<AuthResponse>)>)>;
  // What the flows use; taken when a flow starts.
  struct Services {
    AuthService& authService;
    APIClient& apiClient; // the onboarding answers and the notes
    KeychainManager& keychain;
    NotesCacheManager& notesCache;
    SettingsStore& settings;
    Clock& clock;    // the consent's date
    Executor& main;  // where replies are handled
    Executor& timer; // the log-in race and the success pause
    std::function<bool()> networkIsUp;
    GoogleSignIn signInWithGoogle;
    // Whether this installation has a Google client; none: it has.
    std::function<bool()> isGoogleSetUp;
    // The application's services, the standard settings, the main executor and the network
    // monitor.
    static Services of(const AccountServices& services);
  };

  static constexpr double loginTimeoutSeconds = 15;
  static constexpr double successPauseSeconds = 1.2;
  static constexpr const char* legalRequiredText =
      "Please accept the Terms of Use and Privacy Policy";
  static constexpr const char* checkEmailText = "Please check your email";
  static constexpr const char* passwordRuleText =
      "Password must be at least 8 characters and include an uppercase letter, a lowercase "
      "letter, and a number";
  static constexpr const char* googleLegalText =
      "Tick the box to agree to the Terms of Use and Privacy Policy first.";
  static constexpr const char* termsVersion = "1.2";
  static constexpr const char* privacyVersion = "1.3";

  OnboardingAccountModel();
  OnboardingAccountModel(const OnboardingAccountModel&) = delete;
  OnboardingAccountModel& operator=(const OnboardingAccountModel&) = delete;

  // Published fields.
  ObservedValue<Mode> mode{Mode::signUp};
  ObservedValue<Phase> phase;
  ObservedValue<std::string> firstName;
  ObservedValue<std::string> email;
  ObservedValue<std::string> password;
  ObservedValue<bool> hasAgreedToLegal{false};
  ObservedValue<bool> isSubmitting{false};
  ObservedValue<bool> isGoogleLoading{false};
  ObservedValue<std::string> errorMessage; // empty: no error

  bool isReplay = false;
  std::optional<std::string> replayEmail;

  // Runs `slot` after any published field changes; the returned function disconnects it.
  std::function<void()> observe(std::function<void()> slot);

  // The services a model uses before it is configured; the application sets them when it
  // starts.
  static void setStandardServices(std::function<AccountServices()> source);

  void configure(AppState& appState, const AccountServices& services);
  void configure(AppState& appState, Services services);
  void setMode(Mode newMode);
  void submitSignUp();
  void submitSignIn();
  void continueWithGoogle();
  void resetToForm();

  std::string cleanFirstName() const;
  bool isEmailValid() const;
  bool isBusy() const { return isSubmitting.get() || isGoogleLoading.get(); }

  void enableFnHotkey();
  // The dictation key's switch on and the key kind "fn": what every sign-in screen writes.
  static void enableFnHotkey(SettingsStore& settings);
  void recordLegalConsent();
  void runSignUp();
  void runSignIn();
  void runGoogleSignIn();
  // The user to sign in with, marked onboarded; posts the onboarding answers when asked to and
  // prefers the user the backend returns. Never fails. `done` runs on the main executor.
  void markOnboarded(const User& user, bool postAnswers, std::function<void(User)> done);
  // The success title, the pause, then the hand-over to the application state; `done` runs once
  // the notes fetch has ended (or at once when the state is gone).
  void showSuccessAndSignIn(const User& user, std::function<void()> done = {});
  void setSuccessTitle(const std::string& displayName);

  // Eight or more characters with an upper-case letter, a lower-case letter and a digit.
  static bool isStrongPassword(std::string_view password);
  // The first space-separated word of a full name, or empty.
  static std::string initialFirstName(std::string_view fullName);
  // The full name of the system account (SystemAccount::fullName).
  static std::string accountFullName();
  // False where the build has no Google client: the Google sign-in cannot start.
  bool isGoogleSetUp();

private:
  using Reply = std::function<void(OnboardingAccountModel&, const Outcome<AuthResponse>&)>;
  Services services();
  // A completion that hands the reply to `reply` on the main executor, keeping the model alive.
  std::function<void(Outcome<AuthResponse>)> onMain(Reply reply);
  void signedIn(const AuthResponse& response, bool postAnswers, bool rememberSignupEmail = false);

  std::weak_ptr<AppState*> appState_;
  std::optional<Services> services_;
};

} // namespace orv
