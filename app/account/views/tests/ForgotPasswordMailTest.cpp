// The reset screen, reached through the sign-in screen, against a running orvindle-server with
// and without an SMTP server: with one, it speaks of the mailed link and sends the request;
// without, it says whom to ask and sends nothing.
#include "app/account/views/AuthPrimaryPillButton.h"
#include "app/account/views/ForgotPasswordView.h"
#include "app/account/views/LoginView.h"
#include "app/account/views/tests/AccountViewsTestApp.h"

#include "app/account/AuthService.h"
#include "app/account/BackendMailWords.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/SignupRequest.h"
#include "app/notes/NotesCacheManager.h"
#include "app/state/AppState.h"
#include "app/testkit/TestAppState.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/SmtpSink.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <future>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Runs the real client code against a server process. A test calls startBackend() first, as the
// other helpers use the client and service it makes, then signUp() if it needs an account, and
// openReset() to get the screen.
class ForgotPasswordMailTest : public ::testing::Test {
protected:
  // Creates the objects in the order they depend on each other: the server's port gives the client
  // its address, and the client carries the service. Returns void because the ASSERT macros need
  // that.
  void startBackend(bool withMail) {
    test::accountViewsApp();
    shell = std::make_unique<orv::testing::TestAppState>(clock, "orv-forgot-mail");
    // Port 0 lets the system choose a free port, which waitForPort() reports below. The database
    // lies in this test's own folder, and the low argon2 settings make password hashing cheap.
    std::vector<std::string> args{
        "--port",       "0", "--db",         (folder / "db.sqlite3").string(),
        "--argon2-ops", "1", "--argon2-mem", "8192"};
    if (withMail) {
      // The sink must be listening before the server is started, because its options become part
      // of the server's command line.
      sink = std::make_unique<test::SmtpSink>();
      ASSERT_GT(sink->port, 0) << "python3 with smtpd is needed";
      const std::vector<std::string> mail = sink->serverOptions();
      args.insert(args.end(), mail.begin(), mail.end());
    }
    backend = std::make_unique<test::ServerProcess>(args, folder.path());
    auto port = backend->waitForPort();
    ASSERT_TRUE(port) << backend->output();
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api";
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
    auth = std::make_unique<AuthService>(*client);
  }
  void TearDown() override {
    // The view goes before the shell, since it was built on the shell's state, cache and settings.
    view.reset();
    shell.reset();
  }

  void signUp(const std::string& email) {
    std::promise<bool> done;
    auth->signup(email, "Passw0rd", std::string("Ann"), true,
                 [&](Outcome<AuthResponse> r) { done.set_value(r.ok()); });
    // Blocks without pumping the main executor, so the answer has to be delivered from elsewhere.
    // Waiting here also keeps `done` alive until the callback, which holds it by reference, has
    // set it.
    ASSERT_TRUE(done.get_future().get());
  }
  // The sign-in screen as the application makes it, with its "Forgot password?" pressed.
  ForgotPasswordView* openReset() {
    // The one ManualClock fills two places of the environment. The network counts as up, and the
    // Google step is a callback that does nothing.
    LoginView::Environment env{*auth, *client, *shell->cache,       keychain,   *shell->settings,
                               clock, clock,   [] { return true; }, [](auto) {}};
    view = std::make_unique<LoginView>(
        *shell->state, [] {}, env);
    view->resize(1248, 848);
    view->show();
    pump();
    auto* link = view->findChild<QAbstractButton*>("forgotPassword");
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // Without the link no click is sent, and the caller checks the returned pointer for null.
    EXPECT_NE(link, nullptr);
    if (link)
      QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    pump();
    return view->findChild<ForgotPasswordView*>("ForgotPasswordView");
  }
  // Pumps, then tests the condition, for up to 30 seconds; returns false when time runs out. It
  // measures real time because the server is a separate process that the ManualClock has no hold
  // on.
  bool until(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      pump();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Work queued on the main executor runs first, so the Qt events it causes are handled in the
  // same call.
  void pump() {
    clock.runPending();
    QApplication::processEvents();
  }
  // A missing label gives an empty string, so a text check fails instead of the test crashing.
  static QString subtitle(ForgotPasswordView* reset) {
    auto* label = reset->findChild<QLabel*>("subtitle");
    return label ? label->text() : QString();
  }
  void typeEmail(ForgotPasswordView* reset, const QString& text) {
    auto* edit = reset->findChild<QLineEdit*>("email.edit");
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, text);
    pump();
  }

  // Members are destroyed in reverse order of declaration: the view before the service and client
  // it uses, and the server before the folder with its database.
  test::TempFolder folder;
  ManualClock clock;
  std::unique_ptr<orv::testing::TestAppState> shell;
  std::unique_ptr<test::SmtpSink> sink;
  std::unique_ptr<test::ServerProcess> backend;
  ScriptedSecretStore store;
  KeychainManager keychain{store, "com.orvindle.test"};
  WorkerPool pool{2};
  std::unique_ptr<APIClient> client;
  std::unique_ptr<AuthService> auth;
  std::unique_ptr<LoginView> view;
};

} // namespace

TEST_F(ForgotPasswordMailTest, WithoutMailTheScreenSaysWhomToAskAndSendsNothing) {
  startBackend(false);
  auto* reset = openReset();
  ASSERT_NE(reset, nullptr);
  // The screen learns this from the server's answer, so the new wording can only be checked after
  // waiting for it.
  ASSERT_TRUE(until([&] { return reset->backendSendsNoMail(); }));
  EXPECT_TRUE(subtitle(reset).contains("This server sends no email, so it cannot send you a "
                                       "password reset link. Ask whoever runs the Orvindle "
                                       "server on this computer to set up email for it"))
      << subtitle(reset).toStdString();
  EXPECT_FALSE(subtitle(reset).contains("we'll send you"));
  // With an address filled in, a missing e-mail can no longer be what disables the button; the
  // reason must be the server.
  typeEmail(reset, "ann@example.com");
  auto* send = reset->findChild<AuthPrimaryPillButton*>("sendResetLink");
  ASSERT_NE(send, nullptr);
  EXPECT_TRUE(send->isDisabled());
  EXPECT_EQ(send->disabledReason(), QString("This server sends no email"));
  // Return is a second way to send, besides the button, and has to be blocked too. No loading
  // state and no success text show that nothing was started.
  QTest::keyClick(reset->findChild<QLineEdit*>("email.edit"), Qt::Key_Return);
  pump();
  EXPECT_FALSE(reset->isLoading());
  EXPECT_TRUE(reset->successMessage().isEmpty());
  // For a server elsewhere the text names the host alone: port 8443 and the path are left out. The
  // loopback address used above reads as "this computer" instead.
  EXPECT_EQ(BackendMailWords::noReset("https://notes.example.org:8443/functions/v1/orvindle-api"),
            "This server sends no email, so it cannot send you a password reset link. Ask "
            "whoever runs notes.example.org to set up email for it, then try again.");
}

TEST_F(ForgotPasswordMailTest, WithMailTheScreenKeepsItsWordsAndSends) {
  startBackend(true);
  // Makes the address belong to an account, and the mail awaited next proves that the server can
  // deliver through the sink.
  signUp("ann@example.com");
  ASSERT_TRUE(sink->waitForMail(1)); // the verification code
  auto* reset = openReset();
  ASSERT_NE(reset, nullptr);
  typeEmail(reset, "ann@example.com");
  auto* send = reset->findChild<AuthPrimaryPillButton*>("sendResetLink");
  ASSERT_NE(send, nullptr);
  ASSERT_FALSE(send->isDisabled());
  QTest::mouseClick(send, Qt::LeftButton, {}, send->pillRect().center().toPoint());
  // Relies on the click having set the loading state before it returned; otherwise this would hold
  // before the request had begun.
  ASSERT_TRUE(until([&] { return !reset->isLoading(); }));
  EXPECT_EQ(reset->successMessage().toStdString(),
            "If an account exists for this email, you will receive password reset "
            "instructions.");
  EXPECT_FALSE(reset->backendSendsNoMail());
  EXPECT_TRUE(subtitle(reset).contains("we'll send you a password reset link"));
}

TEST_F(ForgotPasswordMailTest, ReturnInTheAddressSendsLikeTheButton) {
  // The sending route here is the keyboard alone; the button is not touched in this test.
  startBackend(true);
  signUp("ann@example.com");
  ASSERT_TRUE(sink->waitForMail(1)); // the verification code
  auto* reset = openReset();
  ASSERT_NE(reset, nullptr);
  auto* edit = reset->findChild<QLineEdit*>("email.edit");
  ASSERT_NE(edit, nullptr);
  // An empty address sends nothing.
  QTest::keyClick(edit, Qt::Key_Return);
  pump();
  EXPECT_FALSE(reset->isLoading());
  typeEmail(reset, "ann@example.com");
  QTest::keyClick(edit, Qt::Key_Return);
  // Not loading is also true before a request starts, so the success text is asked for as well.
  ASSERT_TRUE(until([&] { return !reset->isLoading() && !reset->successMessage().isEmpty(); }));
  EXPECT_EQ(reset->successMessage().toStdString(),
            "If an account exists for this email, you will receive password reset "
            "instructions.");
}
