/*
 * Drives the onboarding account screen's model through sign-up, sign-in and Google sign-in, from
 * the first check to the signed-in application state. A submission is validated, writes its
 * settings, calls the backend, may post the onboarding answers, shows a success title for a pause
 * and only then signs the state in, which starts a notes fetch. The tests step through this by
 * moving a manual clock and pumping it until a condition holds, while the recording server keeps
 * each request for later checks. Fixture members share that clock, so nothing on the main executor
 * runs until a test lets it.
 */
#include "app/account/OnboardingAccountModel.h"

#include "app/account/AuthService.h"
#include "app/account/LoginFormRules.h"
#include "app/account/SocialAuthError.h"
#include "app/agents/AgentNotesConnection.h"
#include "app/backend/tests/APIClientSupport.h"
#include "app/notes/NotesCacheManager.h"
#include "app/state/AppState.h"
#include "app/testkit/TestAppState.h"
#include "base/ManualClock.h"
#include "base/SettingsDate.h"
#include "base/SettingsStore.h"
#include "base/tests/RunUntil.h"
#include "platform/http/TransportError.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

using namespace orv;
using namespace orv::test;
using nlohmann::json;
namespace fs = std::filesystem;
using Model = OnboardingAccountModel;

namespace {

// The extra text is spliced in after the last field, so it has to bring its own leading comma, as
// in ,"name":"Server Sam".
std::string userJson(const std::string& extra = "") {
  return R"({"id":7,"email":"sam@example.com","created_at":"2026-01-01T00:00:00Z")" + extra + "}";
}
std::string signInReply(const std::string& extra = "") {
  return R"({"message":"ok","user":)" + userJson(extra) + R"(,"token":"tok-new"})";
}
const char* notesReply =
    R"({"notes":[{"id":1,"user_id":7,"title":"One","transcript":"a","created_at":"c"}]})";

// The model on the manual clock (main executor, timer and wall clock) against a recording
// backend on 127.0.0.1, with a real settings file, notes cache and application state.
class OnboardingAccountModelTest : public BackendTest {
protected:
  void SetUp() override {
    BackendTest::SetUp();
    // Cleared first, so that a token found later can only have been stored by the flow under test.
    keychain.remove(KeychainManager::tokenKey);
    shell = std::make_unique<orv::testing::TestAppState>(clock, "orv-onboarding-account");
    settings = shell->settings.get();
    cache = shell->cache.get();
    state = shell->state.get();
    // Replaces the fixture's client with one on the manual clock; it has to exist before auth is
    // built on it.
    client = std::make_unique<APIClient>(APIClient::Configuration{server.base(), {}, {}}, keychain,
                                         pool, clock);
    auth = std::make_unique<AuthService>(*client);
    // A fixed wall time lets the stored consent date be compared for equality with the clock.
    clock.setWallNow(WallTime(std::chrono::seconds(1'800'000'000)));
    replyWith(signInReply(), R"({"user":)" + userJson(R"(,"name":"Server Sam")") + "}");
    model = std::make_shared<Model>();
    model->configure(*state, services());
  }
  void TearDown() override {
    // The model goes before the shell, because it was configured with the state, cache and
    // settings that the shell owns.
    model.reset();
    shell.reset();
    BackendTest::TearDown();
  }

  Model::Services services() {
    // The initialiser is positional, and the clock fills three neighbouring slots. The network
    // lambda reads networkUp at each call, so a test can change it later. The Google lambda opens
    // no browser: it counts the start and parks the completion in googleDone for the test to call.
    return {*auth,
            *client,
            keychain,
            *cache,
            *settings,
            clock,
            clock,
            clock,
            [this] { return networkUp; },
            [this](auto done) {
              ++googleStarts;
              googleDone = std::move(done);
            }};
  }
  // Replies for the account calls, "/api/onboarding" and "/api/notes".
  void replyWith(std::string account, std::string onboarding, int onboardingStatus = 200) {
    // Captured by value, since the script runs long after this call's parameters are gone. Paths
    // without a branch of their own, login and sign-up among them, get the account reply.
    server.script([=](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
      if (r.target.ends_with("/api/onboarding"))
        return {onboardingStatus, onboarding};
      if (r.target.ends_with("/api/notes"))
        return {200, notesReply};
      return {200, account};
    });
  }
  std::vector<RecordingServer::Recorded> sentTo(const std::string& path) {
    std::vector<RecordingServer::Recorded> out;
    // Matching on the end of the target leaves out the base path that the server's address adds.
    // The log keeps growing during a test, so callers that loop compare counts before and after.
    for (auto& r : server.requests())
      if (r.target.ends_with(path))
        out.push_back(r);
    return out;
  }
  bool until(const std::function<bool()>& done) { return runUntil(clock, done); }
  // Runs a flow up to its success title, then through the pause and the notes fetch.
  void finishFlow() {
    ASSERT_TRUE(until([&] { return model->phase.get().isSuccess(); }));
    // The pause has begun once the phase is success, so moving the clock earlier would not end it.
    clock.advanceSeconds(Model::successPauseSeconds);
    ASSERT_TRUE(until([&] { return !state->notes().empty(); }));
  }
  void fillSignUp(const std::string& name = "Sam") {
    model->firstName.set(name);
    model->email.set(" Sam@Example.com ");
    model->password.set("Passw0rd");
    model->hasAgreedToLegal.set(true);
  }

  ManualClock clock;
  std::unique_ptr<orv::testing::TestAppState> shell;
  // These three are borrowed from the shell and dangle once it, or its matching member, is reset.
  SettingsStore* settings = nullptr;
  NotesCacheManager* cache = nullptr;
  AppState* state = nullptr;
  std::unique_ptr<AuthService> auth;
  std::shared_ptr<Model> model;
  bool networkUp = true;
  int googleStarts = 0;
  std::function<void(Outcome<AuthResponse>)> googleDone;
};

} // namespace

TEST_F(OnboardingAccountModelTest, SignUpChecksTheLegalBoxThenTheEmailThenThePassword) {
  // The first row breaks all three rules and the second breaks two, so the text shown proves the
  // order of the checks. The rest have a good email and fail on the password alone.
  struct Row {
    bool agreed;
    std::string email, password, error;
  } rows[] = {
      {false, "not an email", "short", Model::legalRequiredText},
      {true, "not an email", "short", Model::checkEmailText},
      {true, "sam@example.com", "Passw0r", Model::passwordRuleText},  // 7 characters
      {true, "sam@example.com", "Password", Model::passwordRuleText}, // no digit
      {true, "sam@example.com", "passw0rd", Model::passwordRuleText}, // no upper case
      {true, "sam@example.com", "PASSW0RD", Model::passwordRuleText}, // no lower case
  };
  for (const auto& r : rows) {
    model->hasAgreedToLegal.set(r.agreed);
    model->email.set(r.email);
    model->password.set(r.password);
    model->submitSignUp();
    EXPECT_EQ(model->errorMessage.get(), r.error) << r.email << " / " << r.password;
    EXPECT_FALSE(model->isSubmitting.get());
  }
  // Gives any queued work its turn; without it a request still waiting to be sent would go
  // unnoticed.
  clock.runPending();
  EXPECT_EQ(server.count(), 0u);
  // A refused form must leave no trace: neither the consent nor the hotkey defaults may be written
  // before the checks pass.
  EXPECT_FALSE(settings->contains("legalConsentAcceptedAt"));
  EXPECT_FALSE(settings->contains("globalHotkeyEnabled"));
}

TEST_F(OnboardingAccountModelTest, EmailShapesAndPasswordRules) {
  struct Email {
    std::string text;
    bool valid;
  } emails[] = {
      {"sam@example.com", true},
      {"  SAM@Example.COM \n", true},
      {"sam@@example.com", true},
      {"@example.com", false},
      {"sam@", false},
      {"a@b@c.com", false},
      {"sam@example", false},
      {"", false},
      {"sam.example.com", false},
  };
  for (const auto& e : emails) {
    model->email.set(e.text);
    EXPECT_EQ(model->isEmailValid(), e.valid) << e.text;
  }
  // The second sequence is a skin-tone modifier, which joins the emoji before it into one visible
  // character. Length is counted in such characters: "A1b" with five plain thumbs is 3 + 5 = 8 and
  // passes, while with four toned ones it is 3 + 4 = 7.
  const std::string thumb = "\xF0\x9F\x91\x8D", toned = thumb + "\xF0\x9F\x8F\xBD";
  struct Password {
    std::string text;
    bool strong;
  } passwords[] = {
      {"Passw0r", false},
      {"Passw0rd", true},
      {"Passwordx", false},
      {"\xC3\x84PFELB4um", true}, // "Ä" is an upper-case letter
      {"A1b" + thumb + thumb + thumb + thumb + thumb, true},
      {"A1b" + toned + toned + toned + toned, false}, // 7 characters, 11 code points
  };
  for (const auto& p : passwords)
    EXPECT_EQ(Model::isStrongPassword(p.text), p.strong) << p.text;
}

TEST_F(OnboardingAccountModelTest, ASignUpRecordsConsentPostsTheAnswersAndSignsIn) {
  // Outer blanks are dropped and inner runs, tabs included, shrink to one blank, giving the "Sam
  // Lee" expected in the title and in both requests.
  fillSignUp("  Sam \t  Lee ");
  model->submitSignUp();
  EXPECT_TRUE(model->isSubmitting.get());
  // Checked before the clock has run anything: the defaults and the consent are written inside
  // submitSignUp itself, not when the reply arrives.
  EXPECT_EQ(settings->boolean("globalHotkeyEnabled"), true);
  EXPECT_EQ(settings->string("selectedHotkeyType"), "fn");
  EXPECT_EQ(settings->string("legalConsentTermsVersion"), "1.2");
  EXPECT_EQ(settings->string("legalConsentPrivacyVersion"), "1.3");
  EXPECT_EQ(SettingsDate::get(*settings, "legalConsentAcceptedAt"), clock.wallNow());
  model->setMode(Model::Mode::signIn); // ignored while busy
  EXPECT_EQ(model->mode.get(), Model::Mode::signUp);

  ASSERT_TRUE(until([&] { return model->phase.get().isSuccess(); }));
  EXPECT_EQ(model->phase.get(), Model::Phase::success("You're in, Sam Lee"));
  // The token is stored before the pause, because the onboarding post already has to carry it.
  EXPECT_EQ(keychain.read(KeychainManager::tokenKey), "tok-new");
  EXPECT_EQ(settings->string("signupEmail"), "sam@example.com");
  auto signup = sentTo("/api/auth/signup");
  ASSERT_EQ(signup.size(), 1u);
  // Comparing parsed JSON ignores the order of the keys but still fails on an extra or missing
  // one.
  EXPECT_EQ(json::parse(signup[0].body), json({{"email", "sam@example.com"},
                                               {"password", "Passw0rd"},
                                               {"name", "Sam Lee"},
                                               {"accepted_terms", true}}));
  auto onboarding = sentTo("/api/onboarding");
  ASSERT_EQ(onboarding.size(), 1u);
  EXPECT_EQ(onboarding[0].method, "POST");
  EXPECT_EQ(onboarding[0].header("authorization"), "Bearer tok-new");
  EXPECT_EQ(onboarding[0].header("content-type"), "application/json");
  EXPECT_EQ(json::parse(onboarding[0].body),
            json({{"name", "Sam Lee"},
                  {"typing_pains", {"slow_typing", "meeting_notes"}},
                  {"primary_pocket", "note"},
                  {"privacy_mode", false}})); // no "goal_focus"

  // The title stays with the busy flag for the whole pause.
  clock.advanceSeconds(Model::successPauseSeconds - 0.01);
  EXPECT_TRUE(model->isSubmitting.get());
  EXPECT_FALSE(state->isAuthenticated());
  // Completes the pause exactly. The flag and the signed-in state are checked with no further
  // pumping, so both must change in the timer's own callback.
  clock.advanceSeconds(0.01);
  EXPECT_FALSE(model->isSubmitting.get());
  EXPECT_TRUE(state->isAuthenticated());
  ASSERT_TRUE(state->user());
  EXPECT_EQ(state->user()->name, "Server Sam"); // the backend's record wins
  // The backend's record has no onboarding_complete field here, so the model must have set the
  // flag itself.
  EXPECT_EQ(state->user()->onboardingComplete, true);
  ASSERT_TRUE(until([&] { return state->notes().size() == 1; }));
  EXPECT_EQ(sentTo("/api/notes").at(0).header("authorization"), "Bearer tok-new");
  EXPECT_TRUE(model->phase.get().isSuccess()); // until the screen resets it
  model->resetToForm();
  EXPECT_EQ(model->phase.get(), Model::Phase::form());
}

TEST_F(OnboardingAccountModelTest, AFailedSignUpShowsTheServersTextAndKeepsTheDefaults) {
  server.replyAlways({409, R"({"error":"An account with this email already exists"})"});
  fillSignUp();
  model->submitSignUp();
  ASSERT_TRUE(until([&] { return !model->isSubmitting.get(); }));
  EXPECT_EQ(model->errorMessage.get(), "An account with this email already exists");
  EXPECT_EQ(model->phase.get(), Model::Phase::form());
  // Consent and defaults were stored when the form was submitted, and a refusal by the server does
  // not take them back.
  EXPECT_TRUE(settings->contains("legalConsentAcceptedAt"));
  EXPECT_EQ(settings->boolean("globalHotkeyEnabled"), true);
  EXPECT_FALSE(keychain.read(KeychainManager::tokenKey));
  EXPECT_EQ(model->email.get(), " Sam@Example.com "); // the form keeps what was typed
}

TEST_F(OnboardingAccountModelTest, SignInNeedsBothFieldsAndWritesNoConsent) {
  model->setMode(Model::Mode::signIn);
  model->email.set(" \t ");
  // Too weak for a sign-up, yet accepted here: the strength rule does not apply to signing in.
  model->password.set("pw");
  model->submitSignIn();
  EXPECT_EQ(model->errorMessage.get(), LoginFormRules::missingFieldsText);
  EXPECT_FALSE(model->isSubmitting.get());

  replyWith(signInReply(R"(,"onboarding_complete":true)"), "{}");
  model->email.set("Sam@Example.com");
  model->submitSignIn();
  // A new submission clears the previous error at once, before any reply.
  EXPECT_EQ(model->errorMessage.get(), "");
  finishFlow();
  EXPECT_FALSE(settings->contains("legalConsentAcceptedAt"));
  EXPECT_EQ(settings->string("selectedHotkeyType"), "fn");
  // Only a sign-up remembers its address.
  EXPECT_FALSE(settings->contains("signupEmail"));
  EXPECT_EQ(json::parse(sentTo("/api/auth/login").at(0).body),
            json({{"email", "sam@example.com"}, {"password", "pw"}}));
  EXPECT_TRUE(sentTo("/api/onboarding").empty()); // onboarded already
}

TEST_F(OnboardingAccountModelTest, ASilentLogInTimesOutAfter15SecondsAndIsCancelled) {
  // The last field makes the server hold the answer until release(), so the request hangs as if
  // the backend were silent.
  server.script([](const RecordingServer::Recorded&) -> RecordingServer::Reply {
    return {200, signInReply(), "application/json", true};
  });
  model->setMode(Model::Mode::signIn);
  model->email.set("sam@example.com");
  model->password.set("pw");
  model->submitSignIn();
  // The request must have reached the server first; otherwise the time-out would be tested on one
  // that was never sent.
  ASSERT_TRUE(server.waitFor(1));
  // One tenth of a second short of the limit the form must still be busy, which rules out an early
  // time-out.
  clock.advanceSeconds(Model::loginTimeoutSeconds - 0.1);
  clock.runPending();
  EXPECT_TRUE(model->isSubmitting.get());
  clock.advanceSeconds(0.1);
  ASSERT_TRUE(until([&] { return !model->isSubmitting.get(); }));
  EXPECT_EQ(model->errorMessage.get(), LoginFormRules::timedOutText);
  server.release();
  // The manual clock cannot hurry the network, so this spends about 50 * 2 ms = 100 ms of real
  // time letting the released answer arrive and be handled.
  for (int i = 0; i < 50; ++i) {
    clock.runPending();
    usleep(2000);
  }
  EXPECT_FALSE(keychain.read(KeychainManager::tokenKey)); // the late answer was dropped
  EXPECT_EQ(model->phase.get(), Model::Phase::form());
}

TEST_F(OnboardingAccountModelTest, SignInErrorsAreMappedOnce) {
  // The status plays no part in the choice of text. The model applies the login form's rules,
  // including the case-sensitive "network": "The network is down" is replaced, "Network trouble"
  // is shown as it came.
  struct Row {
    int status;
    std::string body, shown;
  } rows[] = {
      {401, R"({"error":"Invalid email or password"})", "Invalid email or password"},
      {400, R"({"error":"The network is down"})", LoginFormRules::cannotConnectText},
      {400, R"({"error":"Network trouble"})", "Network trouble"},
      {400, R"({"error":"Upstream timeout"})", LoginFormRules::timedOutText},
  };
  model->setMode(Model::Mode::signIn);
  model->email.set("sam@example.com");
  model->password.set("pw");
  for (const auto& r : rows) {
    server.replyAlways({r.status, r.body});
    model->submitSignIn();
    ASSERT_TRUE(until([&] { return !model->isSubmitting.get(); }));
    EXPECT_EQ(model->errorMessage.get(), r.shown) << r.body;
  }
}

TEST_F(OnboardingAccountModelTest, TheOnboardingAnswersArePostedByTheTableOfCallers) {
  // A sign-up posts the answers even if the reply says onboarding is complete. The other callers
  // post unless the flag is true, so an absent field counts as not onboarded.
  struct Row {
    std::string name;
    std::function<void()> start;
    std::string accountExtra;
    bool posted;
  } rows[] = {
      {"sign-up", [&] { model->submitSignUp(); }, R"(,"onboarding_complete":true)", true},
      {"sign-in, not onboarded", [&] { model->submitSignIn(); }, R"(,"onboarding_complete":false)",
       true},
      {"sign-in, onboarded", [&] { model->submitSignIn(); }, R"(,"onboarding_complete":true)",
       false},
      {"Google, field absent", [&] { model->continueWithGoogle(); }, "", true},
      {"Google, onboarded", [&] { model->continueWithGoogle(); }, R"(,"onboarding_complete":true)",
       false},
  };
  // Once is enough: resetToForm and setMode leave the fields alone. The Google rows run in sign-up
  // mode and rely on the legal box staying ticked.
  fillSignUp();
  for (const auto& r : rows) {
    model->resetToForm();
    model->setMode(r.name.starts_with("sign-in") ? Model::Mode::signIn : Model::Mode::signUp);
    replyWith(signInReply(r.accountExtra), "null");
    size_t before = sentTo("/api/onboarding").size();
    r.start();
    // Set only by the Google rows, whose reply the test has to deliver by hand. The exchange
    // empties the member before the call, so that the next row cannot fire a stale completion.
    if (googleDone) {
      auto reply = decodeJson<AuthResponse>(signInReply(r.accountExtra));
      std::exchange(googleDone, nullptr)(Outcome<AuthResponse>::success(*reply.value));
    }
    ASSERT_TRUE(until([&] { return model->phase.get().isSuccess(); })) << r.name;
    clock.advanceSeconds(Model::successPauseSeconds);
    // The notes fetch that follows must land before the next row signs out: a reply arriving
    // later would wait for a main turn that this test no longer gives.
    ASSERT_TRUE(until([&] { return !state->notes().empty(); })) << r.name;
    EXPECT_EQ(sentTo("/api/onboarding").size() - before, r.posted ? 1u : 0u) << r.name;
    EXPECT_EQ(state->user()->onboardingComplete, true) << r.name;
    state->signOut();
  }
}

TEST_F(OnboardingAccountModelTest, MarkOnboardedKeepsTheLocalUserUnlessTheReplyHasOne) {
  // The reply matters only when it holds a user. JSON null, an object without one and a 500 all
  // fall back to the local user, so a failed post does not stop the sign-in. With no token stored,
  // nothing is sent and the callback still runs.
  struct Row {
    std::string name;
    int status;
    std::string body;
    bool token;
    std::optional<std::string> expectedName; // of the user returned
    size_t sent;
  } rows[] = {
      {"JSON null", 200, "null", true, "Local", 1},
      {"no user", 200, R"({"ok":true})", true, "Local", 1},
      {"a user", 200, R"({"user":)" + userJson(R"(,"name":"Remote")") + "}", true, "Remote", 1},
      {"server error", 500, R"({"error":"boom"})", true, "Local", 1},
      {"no token", 200, "null", false, "Local", 0},
  };
  User local;
  local.id = 7;
  local.email = "sam@example.com";
  local.name = "Local";
  // Starts as false, so that the true expected below has to come from markOnboarded.
  local.onboardingComplete = false;
  for (const auto& r : rows) {
    replyWith(signInReply(), r.body, r.status);
    if (r.token)
      keychain.save("tok-x", KeychainManager::tokenKey);
    else
      keychain.remove(KeychainManager::tokenKey);
    size_t before = sentTo("/api/onboarding").size();
    std::optional<User> result;
    model->markOnboarded(local, true, [&](User u) { result = u; });
    ASSERT_TRUE(until([&] { return result.has_value(); })) << r.name;
    EXPECT_EQ(result->name, r.expectedName) << r.name;
    EXPECT_EQ(result->onboardingComplete, true) << r.name;
    EXPECT_EQ(sentTo("/api/onboarding").size() - before, r.sent) << r.name;
  }
  std::optional<User> result;
  // With false nothing needs posting, and the callback has to run before the call returns: the
  // result is read without pumping the clock.
  model->markOnboarded(local, false, [&](User u) { result = u; });
  ASSERT_TRUE(result);
  EXPECT_EQ(result->onboardingComplete, true);
}

TEST_F(OnboardingAccountModelTest, SuccessTitlesAndAStateGoneDuringThePause) {
  // The title prefers the typed first name, trimmed, then the account's name, then no name. A
  // first name of blanks counts as absent.
  struct Row {
    std::string firstName;
    std::optional<std::string> userName;
    std::string title;
  } rows[] = {
      {"  Sam ", "Samuel", "You're in, Sam"},
      {" \t", std::string("Sam Lee"), "You're in, Sam Lee"},
      {"", std::nullopt, "You're in"},
  };
  for (const auto& r : rows) {
    model->firstName.set(r.firstName);
    User user;
    user.email = "sam@example.com";
    user.name = r.userName;
    bool done = false;
    model->showSuccessAndSignIn(user, [&] { done = true; });
    EXPECT_EQ(model->phase.get(), Model::Phase::success(r.title));
    clock.advanceSeconds(Model::successPauseSeconds);
    ASSERT_TRUE(until([&] { return done; }));
    // The typed name shapes the title only; the first row shows "Sam" but the state keeps
    // "Samuel".
    EXPECT_EQ(state->user()->name, r.userName);
    state->signOut();
  }
  model->firstName.set("");

  // Set by hand because no Google flow runs here; the end of the pause must clear it even when
  // there is no state left to sign in.
  model->isGoogleLoading.set(true);
  User user;
  user.email = "sam@example.com";
  bool done = false;
  model->showSuccessAndSignIn(user, [&] { done = true; });
  EXPECT_EQ(model->phase.get().title, "You're in");
  // Destroys the state while the pause is still running. The fixture's raw state pointer dangles
  // from here on, so the remaining checks use only the model and the server.
  shell->state.reset();
  clock.advanceSeconds(Model::successPauseSeconds);
  EXPECT_TRUE(done);
  EXPECT_FALSE(model->isGoogleLoading.get());
  EXPECT_FALSE(model->isSubmitting.get());
  // The log covers the rows above too: they signed in with no token stored, and no notes were
  // requested.
  EXPECT_TRUE(sentTo("/api/notes").empty());
}

TEST_F(OnboardingAccountModelTest, GoogleNeedsTheBoxOnlyWhenSigningUp) {
  model->continueWithGoogle();
  EXPECT_EQ(model->errorMessage.get(), Model::googleLegalText);
  EXPECT_EQ(googleStarts, 0);
  EXPECT_FALSE(model->isGoogleLoading.get());

  // Switching the mode also clears the error left by the refused attempt.
  model->setMode(Model::Mode::signIn);
  EXPECT_EQ(model->errorMessage.get(), "");
  model->continueWithGoogle();
  EXPECT_EQ(googleStarts, 1);
  EXPECT_TRUE(model->isGoogleLoading.get());
  // Signing in records no consent, but the hotkey defaults are written in either mode.
  EXPECT_FALSE(settings->contains("legalConsentAcceptedAt"));
  EXPECT_EQ(settings->boolean("globalHotkeyEnabled"), true);
  googleDone(Outcome<AuthResponse>::failure(SocialAuthError(SocialAuthError::Kind::cancelled)));
  // The outcome is handled on the main executor, so the flag and the text are checked after a turn
  // of it.
  clock.runPending();
  EXPECT_FALSE(model->isGoogleLoading.get());
  EXPECT_EQ(model->errorMessage.get(), ""); // a closed page says nothing

  model->continueWithGoogle();
  googleDone(Outcome<AuthResponse>::failure(SocialAuthError(SocialAuthError::Kind::noCode)));
  clock.runPending();
  EXPECT_EQ(model->errorMessage.get(), "No code returned from sign-in");

  model->setMode(Model::Mode::signUp);
  model->hasAgreedToLegal.set(true);
  model->continueWithGoogle();
  // Two starts while signing in plus this one; the attempt refused at the top never reached the
  // browser.
  EXPECT_EQ(googleStarts, 3);
  EXPECT_TRUE(settings->contains("legalConsentAcceptedAt"));
}

TEST_F(OnboardingAccountModelTest, TheInitialFirstNameIsTheFirstWordOfTheFullName) {
  struct Row {
    std::string full, first;
  } rows[] = {{"Sam Lee", "Sam"}, {"  Sam   Lee ", "Sam"}, {"", ""}, {"   ", ""}, {"Sam", "Sam"}};
  for (const auto& r : rows)
    EXPECT_EQ(Model::initialFirstName(r.full), r.first) << r.full;
  // The account name depends on the machine running the test, so the default is compared with the
  // same calculation instead of a fixed text.
  EXPECT_EQ(Model().firstName.get(), Model::initialFirstName(Model::accountFullName()));
}
