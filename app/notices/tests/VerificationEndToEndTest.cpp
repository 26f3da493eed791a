// The verification card against a running orvindle-server: a new unverified account is asked
// for its code at launch and the code from the server's log verifies it; an account whose
// deadline has passed gets the card back, without a close button, when a request is refused.
#include "app/account/AuthService.h"
#include "app/backend/APIClient.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/SignupRequest.h"
#include "app/notices/PillPromptController.h"
#include "app/notices/tests/ScriptedNoticePanels.h"
#include "app/testkit/TestAppState.h"
#include "base/WorkerPool.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/SmtpSink.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <future>

using namespace orv;
using namespace orv::testing;

namespace {

// The fixture joins the application's own client, auth service and card controller to a server
// process on this machine. One ManualClock serves as the controller's main executor and as its
// time, so work queued there waits until a test calls settle, runPending or advanceSeconds. SetUp
// starts the server first, because the client needs the port it reports.
class VerificationEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    folder = app.dir / "server";
    std::filesystem::create_directories(folder);
    // Port 0 lets the system pick a free port, which waitForPort reads back below, so that runs
    // side by side do not collide. The argon2 values keep password hashing cheap.
    std::vector<std::string> args{
        "--port",       "0", "--db",         (folder / "db.sqlite3").string(),
        "--argon2-ops", "1", "--argon2-mem", "8192"};
    if (withMail) {
      // The sink has to exist before the server starts, since its options become part of the
      // server's arguments.
      sink = std::make_unique<test::SmtpSink>();
      ASSERT_GT(sink->port, 0) << "python3 with smtpd is needed";
      const std::vector<std::string> mail = sink->serverOptions();
      args.insert(args.end(), mail.begin(), mail.end());
    }
    backend = std::make_unique<test::ServerProcess>(args, folder);
    // An empty port means that the server did not come up. The fatal assertion then ends SetUp,
    // and googletest skips the test body.
    auto port = backend->waitForPort();
    ASSERT_TRUE(port) << backend->output();
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + "/functions/v1/orvindle-api";
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
    auth = std::make_unique<AuthService>(*client);
    // The server counts the deadline from real time, so the test's clock has to start from real
    // time too. It is set once and then stands still until a test advances it; sign-up comes
    // later, so the deadline lies slightly more than the full window ahead of this clock.
    clock.setWallNow(std::chrono::system_clock::now());

    PillPromptController::Environment env;
    env.main = &clock;
    env.clock = &clock;
    env.settings = app.settings.get();
    env.reduceMotion = [] { return false; };
    // The controller shares the fixture's panel, which lets a test read the fades it was asked
    // for.
    env.makePanel = [this](PillPromptController&) { return panel; };
    env.verifyEmail = [this](const std::string& code,
                             PillPromptController::Reply<UserResponse> done) {
      auth->verifyEmail(code, std::move(done));
    };
    env.resendCode = [this](PillPromptController::Reply<MessageResponse> done) {
      client->sendBackendPost("/api/auth/resend-verification", true, std::move(done));
    };
    env.saveToken = [this](const std::string& token) {
      keychain.save(token, KeychainManager::tokenKey);
    };
    // As the application wires them (ContainerServices).
    env.mailDelivery = [this](PillPromptController::Reply<MailDeliveryResponse> done) {
      // The flag is raised after `done` has been called, so a test that sees it knows the
      // controller already has the answer.
      auth->mailDelivery([this, done](Outcome<MailDeliveryResponse> r) {
        done(std::move(r));
        mailAnswered = true;
      });
    };
    // The address is read from the client at the time of the call, as the port is known only at
    // run time.
    env.backendURL = [this] { return client->configuration().baseURL; };
    prompt = std::make_unique<PillPromptController>(env);
    prompt->setAppState(*app.state);
    // A refusal reported by the client calls the prompt with true, while the tests pass false for
    // the prompt at launch.
    client->setVerificationPrompt([this] { prompt->promptVerifyEmailIfNeeded(true); });
  }

  // Signs up as the application does and keeps the session token.
  User signUp(const std::string& email) {
    // The callback refers to this local promise, which holds because get() blocks until the reply
    // has come. Nothing runs the clock's queue meanwhile, so the reply has to come from a worker
    // thread.
    std::promise<Outcome<AuthResponse>> reply;
    client->post<AuthResponse>(
        "/api/auth/signup", SignupRequest{email, "Passw0rd!", "Ada", true},
        [&](Outcome<AuthResponse> r) { reply.set_value(std::move(r)); }, false);
    auto r = reply.get_future().get();
    EXPECT_TRUE(r.ok()) << APIClient::describe(r.error());
    // The token goes under the same key that the controller's saveToken uses, in the keychain the
    // client was built with.
    keychain.save(r.value().token, KeychainManager::tokenKey);
    return r.value().user;
  }
  // Runs the main executor until `done` holds (replies come from the client's workers).
  bool settle(const std::function<bool()>& done) {
    // A thousand rounds with a 10 ms sleep give a reply at least 10 seconds to arrive. Queued work
    // runs before `done` is asked, so the condition sees its effects in the same round. The
    // clock's time does not move here.
    for (int i = 0; i < 1000; ++i) {
      clock.runPending();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Time ran out; callers wrap the call in ASSERT_TRUE so that the test stops instead of
    // checking a half-finished state.
    return false;
  }

  // SetUp reads this, so a derived fixture has to set it in its constructor.
  bool withMail = false;
  // Atomic because the reply may set it on a worker thread while the test thread polls it.
  std::atomic<bool> mailAnswered = false;
  std::unique_ptr<test::SmtpSink> sink;
  // Members are destroyed in reverse order: the controller goes before the auth service, client
  // and keychain that its callbacks use, and the clock outlives them. The sink above outlives the
  // server that mails to it.
  ManualClock clock;
  TestAppState app{clock, "orv-verification-e2e"};
  std::filesystem::path folder;
  std::unique_ptr<test::ServerProcess> backend;
  ScriptedSecretStore store;
  KeychainManager keychain{store, "com.orvindle.test"};
  WorkerPool pool{2};
  std::unique_ptr<APIClient> client;
  std::unique_ptr<AuthService> auth;
  std::shared_ptr<ScriptedPromptPanel> panel = std::make_shared<ScriptedPromptPanel>();
  std::unique_ptr<PillPromptController> prompt;
};

class VerificationMailEndToEnd : public VerificationEndToEnd {
protected:
  // googletest runs SetUp after construction, so the flag is in place when the arguments are
  // built.
  VerificationMailEndToEnd() { withMail = true; }
};

} // namespace

TEST_F(VerificationEndToEnd, WithoutMailTheCardSaysWhereTheCodeIs) {
  app.state->establishSession(signUp("cy@example.com"));
  prompt->promptVerifyEmailIfNeeded(false);
  ASSERT_TRUE(prompt->current());
  // The place of the code comes with the mail-delivery reply, so the line is built only after that
  // has arrived.
  ASSERT_TRUE(settle([&] { return !prompt->model().codePlace.empty(); }));
  const std::string line = PillPromptController::detailLine(*prompt->current(), prompt->now(),
                                                            prompt->model().codePlace);
  // rfind with position 0 can match only at the start, which makes this a prefix check.
  EXPECT_EQ(line.rfind("No email is sent: your code is in ", 0), 0u) << line;
  // The test's clock stands a moment before the server's: a little over seven days are left.
  EXPECT_NE(line.find("orvindle-server.log. 8 days left to verify."), std::string::npos) << line;
  EXPECT_EQ(line.find("emailed"), std::string::npos);
  // A resent code is made, not sent, and the one before it no longer works, as the card says.
  const std::string first = backend->lastCode();
  ASSERT_EQ(first.size(), 6u);
  prompt->resendCode();
  ASSERT_TRUE(settle([&] { return !prompt->model().isResending; }));
  EXPECT_EQ(prompt->model().successMessage, "New code made; the old one is void.");
  // Puts one character in each box, so "123456" becomes "1" to "6", then submits. A true result
  // means only that the request has ended; the model's messages tell whether the code was
  // accepted.
  const auto enter = [&](const std::string& code) {
    for (size_t i = 0; i < code.size(); ++i)
      prompt->model().digits[i] = code.substr(i, 1);
    prompt->submitCode();
    return settle([&] { return !prompt->model().isWorking; });
  };
  // The reply and the server's log arrive by separate routes, so the end of the resend does not
  // prove that the new code can be read yet.
  ASSERT_TRUE(settle([&] { return backend->lastCode() != first; }));
  ASSERT_TRUE(enter(first));
  EXPECT_FALSE(prompt->model().errorMessage.empty()) << "the old code still verified";
  // The code where the card says it is verifies the account.
  ASSERT_TRUE(enter(backend->lastCode()));
  EXPECT_EQ(prompt->model().successMessage, "Verified. You're all set.");
}

TEST_F(VerificationMailEndToEnd, WithMailTheCardSpeaksOfTheMailedCode) {
  app.state->establishSession(signUp("di@example.com"));
  prompt->promptVerifyEmailIfNeeded(false);
  ASSERT_TRUE(prompt->current());
  auto mail = sink->waitForMail(1);
  ASSERT_TRUE(mail) << backend->output();
  // An empty codePlace is also what the card shows before the answer, so waiting for it would
  // prove nothing. The flag marks the answer itself.
  ASSERT_TRUE(settle([&] { return mailAnswered.load(); }));
  // The flag can go up between two runs of the queue, so one more run applies whatever the reply
  // has queued.
  clock.runPending();
  EXPECT_EQ(prompt->model().codePlace, "");
  EXPECT_EQ(PillPromptController::detailLine(*prompt->current(), prompt->now(),
                                             prompt->model().codePlace),
            "Enter the 6-digit code we emailed you (check junk too). 8 days left to verify.");
  EXPECT_EQ(backend->lastCode(), ""); // nothing in the log
  // The code stands on a line indented by four spaces. The match starts at the line break, so 5
  // characters are skipped and the next 6 are the code.
  auto at = mail->find("\n    ");
  ASSERT_NE(at, std::string::npos);
  const std::string code = mail->substr(at + 5, 6);
  for (size_t i = 0; i < code.size(); ++i)
    prompt->model().digits[i] = code.substr(i, 1);
  prompt->submitCode();
  ASSERT_TRUE(settle([&] { return !prompt->model().isWorking; }));
  EXPECT_EQ(prompt->model().successMessage, "Verified. You're all set.");
}

TEST_F(VerificationEndToEnd, ANewAccountIsAskedAtLaunchAndTheMailedCodeVerifiesIt) {
  app.state->establishSession(signUp("ada@example.com"));
  prompt->promptVerifyEmailIfNeeded(false); // the launch
  ASSERT_TRUE(prompt->current());
  EXPECT_FALSE(prompt->current()->deadlinePassed);
  ASSERT_TRUE(prompt->current()->deadline);
  EXPECT_TRUE(PillPromptController::showsCloseButton(*prompt->current()));

  // A wrong code is refused by the server and empties the boxes.
  prompt->model().digits = {"0", "0", "0", "0", "0", "0"};
  const std::string code = backend->lastCode();
  ASSERT_EQ(code.size(), 6u) << backend->output();
  // The generated code could itself be all zeros; the entry then becomes 000001, which is still
  // wrong.
  if (code == "000000")
    prompt->model().digits[5] = "1";
  prompt->submitCode();
  ASSERT_TRUE(settle([&] { return !prompt->model().isWorking; }));
  EXPECT_FALSE(prompt->model().errorMessage.empty());
  // The boxes have to be empty again, as the right code is typed into them next.
  EXPECT_EQ(prompt->model().code(), "");

  for (size_t i = 0; i < code.size(); ++i)
    prompt->model().digits[i] = code.substr(i, 1);
  prompt->submitCode();
  ASSERT_TRUE(settle([&] { return !prompt->model().isWorking; }));
  EXPECT_EQ(prompt->model().errorMessage, "");
  EXPECT_EQ(prompt->model().successMessage, "Verified. You're all set.");
  // Verification has to reach both the user in memory and the stored setting.
  EXPECT_EQ(app.state->user()->emailVerified, true);
  EXPECT_EQ(app.settings->boolean("currentUserEmailVerified"), true);
  // The card closes by itself after success, on the manual clock, so time has to be moved for the
  // fade to begin. The panel records one request; its completion stays pending.
  clock.advanceSeconds(1.2);
  EXPECT_EQ(panel->fadeOuts.size(), 1u);
}

TEST_F(VerificationEndToEnd, APassedDeadlineBringsTheCardBackOnARefusedRequest) {
  // The returned user is dropped on purpose: it carries the original deadline, and the session is
  // set up below from a fresh copy.
  signUp("bo@example.com");
  {
    // The server's own store says the window has run out.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "db.sqlite3").c_str(), &db), SQLITE_OK);
    // The running server has the same database open, so the update waits up to 5 seconds for a
    // lock instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    EXPECT_EQ(sqlite3_exec(db,
                           "UPDATE users SET email_verification_deadline = "
                           "'2020-01-01T00:00:00.000Z' WHERE email = 'bo@example.com'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Reading the account again brings the changed deadline into the application, as a restart with
  // a saved token would.
  std::promise<Outcome<UserResponse>> me;
  client->get<UserResponse>("/api/auth/me",
                            [&](Outcome<UserResponse> r) { me.set_value(std::move(r)); });
  auto restored = me.get_future().get();
  ASSERT_TRUE(restored.ok()) << APIClient::describe(restored.error());
  app.state->establishSession(*restored.value().user);
  EXPECT_TRUE(isEmailVerificationWindowExpired(*app.settings, clock.wallNow()));

  std::promise<Outcome<NotesResponse>> notes;
  client->get<NotesResponse>("/api/notes",
                             [&](Outcome<NotesResponse> r) { notes.set_value(std::move(r)); });
  auto refused = notes.get_future().get();
  EXPECT_FALSE(refused.ok());
  // The test never calls the prompt itself; the card can only come from the callback that SetUp
  // gave the client.
  ASSERT_TRUE(settle([&] { return prompt->current().has_value(); }));
  EXPECT_TRUE(prompt->current()->deadlinePassed);
  EXPECT_FALSE(PillPromptController::showsCloseButton(*prompt->current()));
  EXPECT_EQ(PillPromptController::title(*prompt->current()), "Verify to keep going");
  // With the deadline passed, closing has to be ignored, which shows as no fade-out being
  // recorded.
  prompt->handleClose();
  EXPECT_TRUE(panel->fadeOuts.empty()) << "it cannot be closed";

  // Resending works past the deadline, and the new code is in the log.
  prompt->resendCode();
  ASSERT_TRUE(settle([&] { return !prompt->model().isResending; }));
  EXPECT_FALSE(prompt->model().successMessage.empty());
}
