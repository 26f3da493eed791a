/*
 * Exercises Google sign-in from the authorization URL to the exchange of the code at the backend,
 * with a scripted session in place of the browser. The service makes a verifier and a state, sends
 * the browser out with the verifier's hash, checks the state that comes back and posts the code
 * with the verifier. Tests read the random values back from the started URL, answer through the
 * script and then pump the manual clock, on which the completion is delivered. Failures are
 * compared as text that also names the error's class.
 */
#include "app/account/SocialAuthService.h"
#include "app/account/SocialAuthError.h"

#include "app/backend/tests/APIClientSupport.h"
#include "base/ManualClock.h"
#include "base/URLComponents.h"
#include "base/tests/RunUntil.h"
#include "platform/websession/ScriptedWebAuthSession.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <thread>

using namespace orv;
using namespace orv::test;
using nlohmann::json;

namespace {

const std::string base64URLAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
const std::string clientId =
    "123456789012-abcdefghijklmnopqrstuvwxyz012345.apps.googleusercontent.com";

// The recorder captures this object's address, so it has to outlive the sign-in it is passed to.
// Counting the calls exposes a completion that runs twice or not at all, which the outcome alone
// would hide.
struct SignIn {
  int calls = 0;
  std::optional<Outcome<AuthResponse>> outcome;
  SocialAuthService::Completion recorder() {
    return [this](Outcome<AuthResponse> r) {
      ++calls;
      outcome = std::move(r);
    };
  }
};

std::string describe(const std::exception_ptr& error) {
  // Rethrowing is the way to get at the type inside an exception_ptr. The prefix keeps two classes
  // with equal texts apart, and "(none)" stands for an error that has no text to show.
  try {
    std::rethrow_exception(error);
  } catch (const SocialAuthError& e) {
    return "SocialAuthError:" + e.errorDescription().value_or("(none)");
  } catch (const WebAuthSessionError& e) {
    return "WebAuthSessionError:" + e.description();
  } catch (...) {
    return APIClient::describe(error);
  }
}

// Google sign-in with a scripted browser and a recording backend; the test thread is the main
// executor.
class SocialAuthServiceTest : public BackendTest {
protected:
  void SetUp() override {
    BackendTest::SetUp();
    server.replyAlways(
        {200,
         R"({"message":"Logged in","user":{"id":7,"email":"ann@gmail.com","created_at":"2026-01-01T00:00:00Z"},"token":"s-1"})"});
    auth = std::make_unique<AuthService>(*client);
  }

  std::unique_ptr<SocialAuthService> makeService(std::string id = clientId) {
    SocialAuthService::Environment e;
    e.googleClientId = std::move(id);
    e.authorizationURL = "https://accounts.example.com/o/oauth2/v2/auth";
    e.main = &clock;
    // The factory is given the script as it is now, so a test that wants a different one must
    // replace it before calling makeService.
    e.sessions = ScriptedWebAuthSession::factory(script, clock);
    // Reads randomFails when bytes are asked for, not when the service is built. The throw stands
    // for a system without usable randomness.
    e.randomBytes = [this](size_t n) {
      if (randomFails)
        throw std::runtime_error("no entropy");
      return Crypto::randomBytes(n);
    };
    return std::make_unique<SocialAuthService>(*auth, e);
  }

  template <class Done> bool pumpUntil(Done done) { return test::runUntil(clock, done); }

  // The authorization URL the browser was sent to.
  URLComponents started() { return *URLComponents::parse(script->startedURLs().back()); }
  std::string item(const URLComponents& url, const char* name) {
    // An absent item and an item without "=" both give "(none)"; an empty value stays empty.
    auto* i = url.firstItem(name);
    return i && i->value ? *i->value : "(none)";
  }

  ManualClock clock;
  std::shared_ptr<ScriptedWebAuthSession::Script> script =
      std::make_shared<ScriptedWebAuthSession::Script>();
  bool randomFails = false;
  std::unique_ptr<AuthService> auth;
};

} // namespace

TEST_F(SocialAuthServiceTest, PkceAndStateValues) {
  // The published PKCE example pair fixes the whole calculation: SHA-256, then base64url without
  // padding.
  EXPECT_EQ(SocialAuthService::codeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  auto service = makeService();
  auto a = service->randomURLSafeString(), b = service->randomURLSafeString();
  EXPECT_NE(a, b);
  for (const auto& text : {a, SocialAuthService::codeChallenge(a)}) {
    // 32 bytes are 256 bits, and at 6 bits a character that takes 43 characters once the padding
    // is left off.
    EXPECT_EQ(text.size(), 43u);
    EXPECT_EQ(text.find_first_not_of(base64URLAlphabet), std::string::npos) << text;
  }
  // The callback scheme is the client id with its dot-separated parts in reverse order.
  EXPECT_EQ(service->googleCallbackScheme,
            "com.googleusercontent.apps.123456789012-abcdefghijklmnopqrstuvwxyz012345");
  // No port yet: the address the browser gets, checked in the next test, has the session's port in
  // it.
  EXPECT_EQ(service->googleRedirectURI, "http://127.0.0.1/oauthredirect");
}

TEST_F(SocialAuthServiceTest, SignInSendsTheCodeVerifierAndRedirectToTheBackend) {
  auto service = makeService();
  SignIn signIn;
  service->signInWithGoogle(signIn.recorder());
  // The service holds the session while the browser is open and lets go of it once the sign-in has
  // ended.
  ASSERT_TRUE(service->webAuthSession);
  auto url = started();
  std::string challenge = item(url, "code_challenge"), state = item(url, "state");
  EXPECT_EQ(state.size(), 43u);
  EXPECT_EQ(state.find_first_not_of(base64URLAlphabet), std::string::npos);
  EXPECT_EQ(challenge.size(), 43u);
  // Compares the complete URL, including the order and the percent-encoding of its items. Only the
  // two random values are taken from the URL itself, which is why their length and alphabet are
  // checked first.
  EXPECT_EQ(script->startedURLs().back(),
            "https://accounts.example.com/o/oauth2/v2/auth?client_id=" + clientId +
                "&response_type=code&scope=openid%20email%20profile&"
                "redirect_uri=http%3A%2F%2F127.0.0.1%3A49152%2Foauthredirect&code_challenge=" +
                challenge + "&code_challenge_method=S256&state=" + state +
                "&prompt=select_account");
  EXPECT_EQ(script->callbackSchemes().back(), service->googleCallbackScheme);

  // The code arrives percent-encoded; "4%2F0AbC" must reach the backend decoded, as "4/0AbC".
  ASSERT_TRUE(script->respond("http://127.0.0.1:49152/oauthredirect?state=" + state +
                              "&code=4%2F0AbC&scope=email"));
  ASSERT_TRUE(pumpUntil([&] { return signIn.calls > 0; }));
  ASSERT_TRUE(signIn.outcome->ok()) << describe(signIn.outcome->error());
  EXPECT_EQ(signIn.outcome->value().token, "s-1");
  EXPECT_FALSE(service->webAuthSession);

  auto request = server.requests().back();
  EXPECT_EQ(request.target, "/functions/v1/orvindle-api/api/auth/google");
  auto body = json::parse(request.body);
  EXPECT_EQ(body["code"], "4/0AbC");
  // Must equal the redirect address in the authorization URL, port included, because OAuth
  // compares the two when the code is exchanged.
  EXPECT_EQ(body["redirect_uri"], "http://127.0.0.1:49152/oauthredirect");
  // Hashing the verifier that was posted has to give the challenge sent to the browser earlier,
  // which shows that both come from the same sign-in.
  EXPECT_EQ(SocialAuthService::codeChallenge(body["code_verifier"]), challenge);
  EXPECT_NE(body["code_verifier"], state); // made separately
}

TEST_F(SocialAuthServiceTest, CallbackRules) {
  using Code = WebAuthSessionError::Code;
  const std::string cb = "http://127.0.0.1:49152/oauthredirect";
  // The rows fix the order of the checks. A session error beats even a good URL; then a missing or
  // unparsable URL, or one without a query, counts as no code; then the state is compared; the
  // code is looked at last. So "?error=access_denied" alone fails on its state, and with "state=S"
  // added it fails on the missing code. Of repeated items the first counts: "state=X&state=S" is
  // refused and "code=C1&code=C2" yields C1.
  struct Row {
    std::optional<std::string> url;
    std::optional<WebAuthSessionError> error;
    std::string outcome;
  } rows[] = {
      {cb + "?code=C&state=S", WebAuthSessionError(Code::canceledLogin), "SocialAuthError:(none)"},
      {std::nullopt, WebAuthSessionError(Code::callbackListenerFailed),
       "WebAuthSessionError:The sign-in could not receive the browser's answer."},
      {std::nullopt, std::nullopt, "SocialAuthError:No code returned from sign-in"},
      {"http://127.0.0.1:1/a b?code=C&state=S", std::nullopt,
       "SocialAuthError:No code returned from sign-in"},
      {cb, std::nullopt, "SocialAuthError:No code returned from sign-in"},
      {cb + "?", std::nullopt, "SocialAuthError:Sign-in response could not be verified"},
      {cb + "?code=C", std::nullopt, "SocialAuthError:Sign-in response could not be verified"},
      {cb + "?code=C&state", std::nullopt,
       "SocialAuthError:Sign-in response could not be verified"},
      {cb + "?code=C&state=s", std::nullopt,
       "SocialAuthError:Sign-in response could not be verified"},
      {cb + "?state=X&state=S&code=C", std::nullopt,
       "SocialAuthError:Sign-in response could not be verified"},
      {cb + "?state=S&state=X&code=C", std::nullopt, "code:C"},
      {cb + "?error=access_denied&state=S", std::nullopt,
       "SocialAuthError:No code returned from sign-in"},
      {cb + "?error=access_denied", std::nullopt,
       "SocialAuthError:Sign-in response could not be verified"},
      {cb + "?state=S&code", std::nullopt, "SocialAuthError:No code returned from sign-in"},
      {cb + "?state=S&code=", std::nullopt, "code:"},
      {cb + "?state=S&code=C1&code=C2", std::nullopt, "code:C1"},
  };
  for (const auto& row : rows) {
    // "S" is the state the sign-in is taken to have sent; the comparison is exact, so "s" fails.
    auto r = SocialAuthService::handleCallback(row.url, row.error, "S");
    EXPECT_EQ(r.ok() ? "code:" + r.value() : describe(r.error()), row.outcome)
        << row.url.value_or("(none)");
  }
}

TEST_F(SocialAuthServiceTest, AnEmptyCodeIsExchangedAsItCame) {
  auto service = makeService();
  SignIn signIn;
  service->signInWithGoogle(signIn.recorder());
  script->respond("http://127.0.0.1:49152/oauthredirect?state=" + item(started(), "state") +
                  "&code=");
  ASSERT_TRUE(pumpUntil([&] { return signIn.calls > 0; }));
  // An item with an empty value is still a code, unlike one without "=", and the backend is left
  // to judge it.
  EXPECT_EQ(json::parse(server.requests().back().body)["code"], "");
}

TEST_F(SocialAuthServiceTest, CancellingIsSilentAndNeverReachesTheBackend) {
  auto service = makeService();
  SignIn signIn;
  service->signInWithGoogle(signIn.recorder());
  service->cancel();
  clock.runPending();
  // Cancelling still completes the sign-in, once, with an error that has no text, so the form can
  // stop waiting without showing a message.
  ASSERT_EQ(signIn.calls, 1);
  EXPECT_EQ(describe(signIn.outcome->error()), "SocialAuthError:(none)");
  EXPECT_EQ(std::string(SocialAuthError(SocialAuthError::Kind::cancelled).what()), "");
  EXPECT_FALSE(service->webAuthSession);

  // A wrong state is refused and its code is never exchanged.
  service->signInWithGoogle(signIn.recorder());
  script->respond("http://127.0.0.1:49152/oauthredirect?state=forged&code=C");
  clock.runPending();
  EXPECT_EQ(describe(signIn.outcome->error()),
            "SocialAuthError:Sign-in response could not be verified");

  // The sign-in view going away: no call back at all.
  SignIn orphan;
  service->signInWithGoogle(orphan.recorder());
  // Destroying the service in mid-flow must drop the completion, since whatever it refers to may
  // be gone with the view.
  service.reset();
  clock.runPending();
  EXPECT_EQ(orphan.calls, 0);
  // Holds for all three sign-ins above, as the server's log is not cleared between them.
  EXPECT_EQ(server.count(), 0u);
}

TEST_F(SocialAuthServiceTest, SignInsThatCannotStart) {
  struct Row {
    const char* name;
    std::function<void()> arrange;
    std::string id;
    std::string outcome;
  } rows[] = {
      {"no secure randomness", [this] { randomFails = true; }, clientId,
       "SocialAuthError:Could not build authorization URL"},
      {"no Google client in this build", [] {}, "",
       "SocialAuthError:Google sign-in isn't set up for this installation of Orvindle. Please use "
       "your email and password."},
      {"redirect not claimed", [this] { script->refusePrepare = true; }, clientId,
       "WebAuthSessionError:The sign-in could not be started in the browser."},
      {"browser not opened", [this] { script->refuseStart = true; }, clientId,
       "WebAuthSessionError:The sign-in could not be started in the browser."},
  };
  for (const auto& row : rows) {
    // Each row gets a fresh script, so that a refusal arranged by one does not carry over.
    // arrange() then has to come before makeService, which hands the script to the session
    // factory.
    script = std::make_shared<ScriptedWebAuthSession::Script>();
    randomFails = false;
    row.arrange();
    auto service = makeService(row.id);
    SignIn signIn;
    service->signInWithGoogle(signIn.recorder());
    clock.runPending();
    // A sign-in that fails before the browser opens must still report exactly once, or the form
    // would wait for good.
    ASSERT_EQ(signIn.calls, 1) << row.name;
    EXPECT_EQ(describe(signIn.outcome->error()), row.outcome) << row.name;
    EXPECT_FALSE(service->webAuthSession) << row.name;
  }
  EXPECT_EQ(server.count(), 0u);
}

TEST_F(SocialAuthServiceTest, ErrorTexts) {
  using Kind = SocialAuthError::Kind;
  EXPECT_EQ(SocialAuthError(Kind::invalidURL).errorDescription(),
            "Could not build authorization URL");
  EXPECT_EQ(SocialAuthError(Kind::noCode).errorDescription(), "No code returned from sign-in");
  EXPECT_EQ(SocialAuthError(Kind::stateMismatch).errorDescription(),
            "Sign-in response could not be verified");
  // No text at all, as opposed to an empty one: callers can tell that there is nothing to show.
  EXPECT_EQ(SocialAuthError(Kind::cancelled).errorDescription(), std::nullopt);
}
