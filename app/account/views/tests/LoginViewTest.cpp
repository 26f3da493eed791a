/*
 * Drives the sign-in screen with key presses and mouse clicks against a scripted HTTP server
 * inside the test process, using the real service and client. A test scripts the server, calls
 * make(), types and clicks, then lets until() carry the answer from the worker threads through the
 * main executor to the view. Results are read from the widgets, the app state, the settings, the
 * keychain and the requests the server recorded. Time limits run on a ManualClock, so a test can
 * pass them without waiting.
 */
#include "app/account/views/LoginView.h"
#include "app/account/views/AuthInputField.h"
#include "app/account/views/AuthPrimaryPillButton.h"
#include "app/account/views/AuthSocialButton.h"
#include "app/account/views/ForgotPasswordView.h"
#include "app/account/views/tests/AccountViewsTestApp.h"

#include "app/account/AuthService.h"
#include "app/account/LoginFormRules.h"
#include "app/account/SocialAuthError.h"
#include "app/agents/AgentNotesConnection.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/notes/NotesCacheManager.h"
#include "app/state/AppState.h"
#include "app/testkit/TestAppState.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

using namespace orv;
using orv::test::RecordingServer;
namespace fs = std::filesystem;

namespace {

// The token here is what the tests look for later, in the keychain and in the header of the notes
// request.
const char* authReply =
    R"({"message":"ok","user":{"id":7,"email":"ann@example.com","created_at":"2026-01-01T00:00:00Z"},"token":"tok-new"})";
// Two notes of the same user 7 as in the sign-in reply; the sign-in test waits for exactly this
// count.
const char* notesReply =
    R"({"notes":[{"id":1,"user_id":7,"title":"One","transcript":"a","created_at":"c"},)"
    R"({"id":2,"user_id":7,"title":"Two","transcript":"b","created_at":"c"}]})";

// Holds everything the view refers to, so that each test starts with its own state, server and
// keychain. A test may change the switches, the script or the client before it calls make().
class LoginViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::accountViewsApp();
    shell = std::make_unique<orv::testing::TestAppState>(clock, "orv-login");
    // The three plain pointers borrow from the shell, which owns the objects; they are valid until
    // TearDown() resets it.
    settings = shell->settings.get();
    cache = shell->cache.get();
    state = shell->state.get();
    APIClient::Configuration c;
    c.baseURL = server.base();
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
    auth = std::make_unique<AuthService>(*client);
  }
  void TearDown() override {
    // The view is destroyed first because it refers to the state, cache and settings inside the
    // shell.
    view.reset();
    shell.reset();
  }

  // The default is a callable that does nothing, which still counts as present and shows the
  // "create account" row. Passing {} gives an empty function, and the row is absent.
  LoginView& make(std::function<void()> onCreateAccount = [] {}) {
    // The lambdas read the fixture's members when they are called, not when the view is made. The
    // Google step opens no page: it stores the continuation in googleDone, and the test decides
    // when and how it ends.
    LoginView::Environment env{*auth,
                               *client,
                               *cache,
                               keychain,
                               *settings,
                               clock,
                               clock,
                               [this] { return networkUp; },
                               [this](auto done) { googleDone = std::move(done); },
                               [this] { return googleSetUp; }};
    view = std::make_unique<LoginView>(*state, std::move(onCreateAccount), env);
    view->resize(1248, 848);
    view->show();
    pump();
    return *view;
  }

  // Runs the main executor and the event loop until `done` holds (real time, bounded: the
  // server answers on its own threads).
  bool until(const std::function<bool()>& done, double limitSeconds = 10) {
    // A duration in double allows limits below a second, such as the 0.5 used for the late answer.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (std::chrono::steady_clock::now() < end) {
      pump();
      if (done())
        return true;
      // The pause gives the server's and the pool's threads time to work instead of spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void pump() {
    // Executor work comes first, so that the widget changes it makes are processed by the event
    // loop in the same pass.
    clock.runPending();
    QApplication::processEvents();
  }

  // The search goes through all levels below the view and returns null when nothing has that name
  // and type.
  template <class T> T* find(const char* name) { return view->findChild<T*>(name); }
  // The form and the reset screen both have an "email.edit", so `root` limits the search to one of
  // them. Selecting and deleting first makes the text replace the old one; an empty text therefore
  // clears the field.
  void type(const char* field, const QString& text, QWidget* root = nullptr) {
    auto* edit = root ? root->findChild<QLineEdit*>(field) : find<QLineEdit>(field);
    ASSERT_NE(edit, nullptr) << field;
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    pump();
  }
  void click(const char* name) {
    auto* button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton, {}, clickPoint(button));
    pump();
  }
  // A pill can be smaller than the widget around it, and a click beside it would not count, so its
  // own rectangle gives the point.
  static QPoint clickPoint(QAbstractButton* button) {
    if (auto* pill = qobject_cast<AuthPrimaryPillButton*>(button))
      return pill->pillRect().center().toPoint();
    return button->rect().center();
  }
  // Visibility is judged relative to the view, so a box inside a hidden form counts as not shown.
  // Empty means that no error is on screen.
  QString errorShown() {
    auto* box = find<QLabel>("errorBox");
    return box && box->isVisibleTo(view.get()) ? box->text() : QString();
  }

  // The order matters at destruction, which runs backwards: view, service and client go before the
  // pool, keychain and clock they were given.
  ManualClock clock;
  std::unique_ptr<orv::testing::TestAppState> shell;
  SettingsStore* settings = nullptr;
  NotesCacheManager* cache = nullptr;
  AppState* state = nullptr;
  RecordingServer server;
  ScriptedSecretStore store;
  KeychainManager keychain{store, "com.orvindle.test"};
  WorkerPool pool{2};
  std::unique_ptr<APIClient> client;
  std::unique_ptr<AuthService> auth;
  std::unique_ptr<LoginView> view;
  bool networkUp = true;
  bool googleSetUp = true;
  // Stays empty until the Google button starts a sign-in, so testing it tells whether one was
  // started.
  std::function<void(Outcome<AuthResponse>)> googleDone;
};

} // namespace

TEST_F(LoginViewTest, TheSignInPillExplainsWhatIsMissing) {
  make();
  // No reason means that the pill must be enabled. Spaces and tabs alone count as a missing
  // e-mail, while a space after a real address does not matter.
  struct Row {
    QString email, password;
    std::optional<QString> reason;
  } rows[] = {
      {"", "", "Enter your email and password to continue"},
      {" \t", "pw", "Enter your email to continue"},
      {"ann@example.com", "", "Enter your password to continue"},
      {"ann@example.com ", "pw", std::nullopt},
  };
  auto* pill = find<AuthPrimaryPillButton>("signIn");
  for (const auto& r : rows) {
    type("email.edit", r.email);
    type("password.edit", r.password);
    EXPECT_EQ(pill->isDisabled(), r.reason.has_value()) << r.email.toStdString();
    if (r.reason)
      EXPECT_EQ(pill->disabledReason(), r.reason);
  }
}

TEST_F(LoginViewTest, ASignInStoresTheTokenThenHandsOverTheAccountAndTheNotes) {
  // Only the sign-in reply is held back; the notes request that follows it is answered at once.
  server.script([](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
    if (r.target.find("/api/notes") != std::string::npos)
      return {200, notesReply};
    RecordingServer::Reply held{200, authReply};
    held.stall = true; // until the view was seen waiting for it
    return held;
  });
  settings->remove("globalHotkeyEnabled"); // as a sign-out leaves it
  make();
  type("email.edit", "Ann@Example.com ");
  type("password.edit", "secret pw");
  click("signIn");
  // The reply is still held, so this sees the view in the middle of the request, not before or
  // after it.
  EXPECT_TRUE(view->isLoading());
  EXPECT_FALSE(find<AuthSocialButton>("google")->isEnabled()); // no Google during an e-mail run
  server.release();
  // The notes come last in the sign-in, so once both are there the account, token and settings can
  // be checked without further waiting.
  ASSERT_TRUE(until([&] { return state->notes().size() == 2; }));
  EXPECT_TRUE(state->isAuthenticated());
  EXPECT_EQ(state->user()->email, "ann@example.com");
  EXPECT_EQ(keychain.read(KeychainManager::tokenKey), "tok-new");
  EXPECT_EQ(settings->boolean("globalHotkeyEnabled"), true); // the dictation key works again
  EXPECT_EQ(settings->string("selectedHotkeyType"), "fn");
  auto sent = server.requests();
  ASSERT_GE(sent.size(), 2u);
  EXPECT_NE(sent[0].body.find("\"ann@example.com\""), std::string::npos); // the service trims
  // The notes request already carries the new token, so the token was in place before the notes
  // were fetched.
  EXPECT_EQ(sent[1].header("authorization"), "Bearer tok-new");
}

TEST_F(LoginViewTest, AWrongPasswordShowsTheServersOwnText) {
  // The 401 carries its text in the "error" field, and the box must show that text rather than a
  // general one.
  server.replyAlways({401, R"({"error":"Invalid email or password"})"});
  make();
  type("email.edit", "ann@example.com");
  type("password.edit", "wrong");
  click("signIn");
  ASSERT_TRUE(until([&] { return !view->isLoading(); }));
  EXPECT_EQ(errorShown(), "Invalid email or password");
  EXPECT_FALSE(state->isAuthenticated());
  EXPECT_EQ(find<QLineEdit>("password.edit")->text(), "wrong"); // the form keeps what was typed

  // Both links clear the error box on their way.
  click("forgotPassword");
  ASSERT_NE(find<ForgotPasswordView>("ForgotPasswordView"), nullptr);
  click("back");
  EXPECT_EQ(errorShown(), "");
}

TEST_F(LoginViewTest, ASilentServerTimesOutAfter15SecondsAndItsLateAnswerIsDropped) {
  server.script([](const RecordingServer::Recorded&) -> RecordingServer::Reply {
    return {200, authReply, "application/json", true};
  });
  make();
  type("email.edit", "ann@example.com");
  type("password.edit", "pw");
  click("signIn");
  // Makes sure that the request is really under way before the clock moves; otherwise the test
  // would not show a reply arriving after the limit.
  ASSERT_TRUE(server.waitFor(1));
  // 14.9 seconds is just inside the limit and must still show loading; the further 0.2 makes 15.1
  // and ends it.
  clock.advanceSeconds(14.9);
  pump();
  EXPECT_TRUE(view->isLoading());
  clock.advanceSeconds(0.2);
  pump();
  EXPECT_FALSE(view->isLoading());
  EXPECT_EQ(errorShown(), LoginFormRules::timedOutText);
  server.release();
  // The condition never holds, so this simply pumps for half a second, giving the released answer
  // time to arrive. Account and keychain must stay empty even so.
  until([] { return false; }, 0.5);
  EXPECT_FALSE(state->isAuthenticated());
  EXPECT_FALSE(keychain.read(KeychainManager::tokenKey).has_value());
}

TEST_F(LoginViewTest, NoNetworkShowsTheOfflineText) {
  // Nothing listens on the port of a stopped server.
  int port = 0;
  {
    RecordingServer gone;
    port = gone.port();
  }
  APIClient::Configuration c;
  c.baseURL = "http://127.0.0.1:" + std::to_string(port);
  // The service is rebuilt as well, because the old one was made on the client replaced here. Both
  // steps come before make(), which hands references to them to the view.
  client = std::make_unique<APIClient>(c, keychain, pool, clock);
  auth = std::make_unique<AuthService>(*client);
  networkUp = false;
  make();
  type("email.edit", "ann@example.com");
  type("password.edit", "pw");
  click("signIn");
  ASSERT_TRUE(until([&] { return !view->isLoading(); }));
  EXPECT_EQ(errorShown(), LoginFormRules::offlineText);
}

TEST_F(LoginViewTest, ClosingTheGooglePageShowsNothing) {
  make();
  click("google");
  // The stored continuation shows that the sign-in has begun; it remains open until the test calls
  // it.
  ASSERT_TRUE(googleDone);
  EXPECT_TRUE(view->isGoogleLoading());
  EXPECT_FALSE(find<AuthSocialButton>("google")->isEnabled());
  type("email.edit", "ann@example.com");
  type("password.edit", "pw");
  EXPECT_TRUE(find<AuthPrimaryPillButton>("signIn")->isEnabled()); // Google does not block it
  // Cancelling is the user's own choice, so it ends the loading state without a message. The
  // second run below ends with noCode, a real failure, and must show that error's description.
  googleDone(Outcome<AuthResponse>::failure(SocialAuthError(SocialAuthError::Kind::cancelled)));
  pump();
  EXPECT_FALSE(view->isGoogleLoading());
  EXPECT_EQ(errorShown(), "");

  click("google");
  googleDone(Outcome<AuthResponse>::failure(SocialAuthError(SocialAuthError::Kind::noCode)));
  pump();
  EXPECT_EQ(errorShown().toStdString(),
            SocialAuthError(SocialAuthError::Kind::noCode).errorDescription().value());
  EXPECT_FALSE(settings->contains("globalHotkeyEnabled")); // no sign-in, no switch
}

// An installation without a Google client says so on the button, whole, and offers nothing.
TEST_F(LoginViewTest, WithoutAGoogleClientTheButtonSaysSoAndStartsNothing) {
  // Set before make(), so that the view finds Google unavailable from the start.
  googleSetUp = false;
  auto& v = make();
  auto* google = v.findChild<AuthSocialButton*>("google");
  ASSERT_NE(google, nullptr);
  EXPECT_EQ(google->text().toStdString(), LoginView::notSetUpGoogleTitle);
  EXPECT_TRUE(google->isDisabled());
  EXPECT_TRUE(google->textFits()) << google->width();
  // The click goes to the middle of the disabled button; googleDone staying empty proves that the
  // sign-in step was never called.
  QTest::mouseClick(google, Qt::LeftButton, {}, google->rect().center());
  pump();
  EXPECT_FALSE(googleDone);
  EXPECT_FALSE(v.isGoogleLoading());
  // The hint is looked for by its text among all labels, so the check does not depend on the
  // label's name or place.
  bool told = false;
  for (auto* label : v.findChildren<QLabel*>())
    told = told || label->text().contains("Sign in with your email and password below.");
  EXPECT_TRUE(told);
}

TEST_F(LoginViewTest, WithoutCreateAccountTheRowIsAbsent) {
  make({});
  EXPECT_EQ(find<QLabel>("newToOrvindle"), nullptr);
  // The first view is removed before the second is made, so the two never exist side by side.
  view.reset();
  int created = 0;
  make([&] { ++created; });
  EXPECT_NE(find<QLabel>("newToOrvindle"), nullptr);
  click("createAccount");
  EXPECT_EQ(created, 1);
}

TEST_F(LoginViewTest, TheResetScreenSendsTheAddressAsTypedAndStartsAfreshEachTime) {
  // The order of the checks decides the reply: the mail question gets 404, then any body
  // containing "fail" gets 400, and the rest succeed. The address typed thus chooses the outcome.
  server.script([](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
    // A backend that cannot say whether it mails: the screen keeps its words.
    if (r.target.find("/api/auth/mail-delivery") != std::string::npos)
      return {404, R"({"error":"Not found"})"};
    if (r.body.find("fail") != std::string::npos)
      return {400, R"({"error":"No account for that address"})"};
    return {200, R"({"message":"Check your inbox for a reset link."})"};
  });
  make();
  click("forgotPassword");
  EXPECT_TRUE(view->showForgotPassword());
  auto* resetView = find<ForgotPasswordView>("ForgotPasswordView");
  // Opening the screen sends one request by itself, the question whether the server mails. Its 404
  // leaves the matter open and must not be taken as a "no".
  ASSERT_TRUE(until([&] { return server.requests().size() == 1; }));
  pump();
  EXPECT_FALSE(resetView->backendSendsNoMail());
  EXPECT_TRUE(resetView->findChild<QLabel*>("subtitle")
                  ->text()
                  .contains("Enter your email address and we'll send you a password reset link."));
  auto* send = find<AuthPrimaryPillButton>("sendResetLink");
  EXPECT_TRUE(send->isDisabled());
  EXPECT_EQ(send->disabledReason(), "Enter your email to continue");
  // Blank characters alone do not count as an address, so the button stays disabled.
  type("email.edit", "  \t", resetView);
  EXPECT_TRUE(send->isDisabled());
  type("email.edit", "fail@example.com", resetView);
  EXPECT_FALSE(send->isDisabled());
  click("sendResetLink");
  EXPECT_TRUE(resetView->isLoading());
  ASSERT_TRUE(until([&] { return !resetView->isLoading(); }));
  // The reset screen's own error box (the form's is hidden with the form).
  auto* resetError = resetView->findChild<QLabel*>("errorBox");
  EXPECT_TRUE(resetError->isVisibleTo(resetView));
  EXPECT_EQ(resetError->text(), "No account for that address");

  // Unlike the sign-in, the reset passes the address on untouched: the quoted text found in the
  // last request still has its capitals and both outer spaces.
  type("email.edit", " Ann@Example.com ", resetView);
  click("sendResetLink");
  EXPECT_FALSE(resetError->isVisibleTo(resetView)); // cleared when the request starts
  ASSERT_TRUE(until([&] { return !resetView->isLoading(); }));
  auto* success = resetView->findChild<QLabel*>("successBox");
  EXPECT_EQ(success->text(), "Check your inbox for a reset link.");
  EXPECT_TRUE(success->isVisibleTo(resetView));
  EXPECT_NE(server.requests().back().body.find("\" Ann@Example.com \""), std::string::npos);

  click("rememberSignIn");
  EXPECT_FALSE(view->showForgotPassword());
  pump();
  // Opening the reset screen a second time must not bring back the address or messages of the
  // first visit; the empty field shows that it starts anew.
  click("forgotPassword");
  auto* fresh = find<ForgotPasswordView>("ForgotPasswordView");
  EXPECT_TRUE(fresh->findChild<QLineEdit*>("email.edit")->text().isEmpty());
}
