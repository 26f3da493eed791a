// Google sign-in and an integration's OAuth flow from end to end, with no network: the
// application's own services, a real orvindle-server process, the loopback browser session and a
// fake provider on 127.0.0.1. A scripted workspace plays the browser.
#include "app/account/AuthService.h"
#include "app/account/SocialAuthError.h"
#include "app/account/SocialAuthService.h"
#include "app/backend/KeychainManager.h"
#include "app/integrations/IntegrationError.h"
#include "app/integrations/OAuthFlowHandler.h"
#include "base/ManualClock.h"
#include "base/URLComponents.h"
#include "base/WorkerPool.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/websession/LoopbackWebAuthSession.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "server/ServerConfig.h"
#include "server/tests/FakeOAuthProvider.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"

#include "base/tests/RunUntil.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <thread>

namespace orv {
namespace {

const std::string googleClient = "1001-fakeclient.apps.googleusercontent.com";
const std::string microsoftClient = "00000000-0000-0000-0000-00000000abcd";

// Follows the authorization URL to the provider's redirect and on to the loopback listener.
class Browser {
public:
  bool follows = true;
  std::string lastPage;

  void open(const std::string& url) {
    if (!follows)
      return; // the user never finishes: the tab just stays open
    auto redirect = get(url);
    if (redirect.status == 302)
      lastPage = get(redirect.location).body;
  }

private:
  struct Reply {
    int status = 0;
    std::string location, body;
  };
  static Reply get(const std::string& url) {
    auto u = URLComponents::parse(url);
    if (!u || !u->host || !u->port)
      return {};
    httplib::Client client(*u->host, *u->port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    // The request target exactly as the page gave it.
    auto r = client.Get(url.substr(url.find('/', url.find("//") + 2)));
    if (!r)
      return {};
    return {r->status, r->get_header_value("Location"), r->body};
  }
};

class OAuthEndToEndTest : public ::testing::Test {
protected:
  void SetUp() override {
    provider->clientSecrets[googleClient] = "google-secret";
    std::ofstream(folder / "google-secret.txt") << "google-secret\n";
    server = std::make_unique<test::ServerProcess>(
        std::vector<std::string>{"--port",
                                 "0",
                                 "--db",
                                 (folder / "db.sqlite3").string(),
                                 "--argon2-ops",
                                 "1",
                                 "--argon2-mem",
                                 "8192",
                                 "--google-client-id",
                                 googleClient,
                                 "--google-client-secret-file",
                                 (folder / "google-secret.txt").string(),
                                 "--google-token-url",
                                 provider->url("/token"),
                                 "--google-userinfo-url",
                                 provider->url("/userinfo"),
                                 "--microsoft-client-id",
                                 microsoftClient,
                                 "--microsoft-token-url",
                                 provider->url("/token")},
        folder.path());
    auto port = server->waitForPort();
    ASSERT_TRUE(port) << server->output();
    APIClient::Configuration c;
    c.baseURL = "http://127.0.0.1:" + std::to_string(*port) + ServerConfig::basePath;
    baseURL = c.baseURL;
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
    auth = std::make_unique<AuthService>(*client);
    workspace.setOpenURLHandler([this](const std::string& url) { browser.open(url); });
  }

  template <class Done> bool pumpUntil(Done done) { return test::runUntil(clock, done); }

  WebAuthSession::Factory sessions() { return LoopbackWebAuthSession::factory(workspace, clock); }

  std::unique_ptr<SocialAuthService> socialAuth() {
    SocialAuthService::Environment e;
    e.googleClientId = googleClient;
    e.authorizationURL = provider->url("/o/oauth2/v2/auth");
    e.main = &clock;
    e.sessions = sessions();
    return std::make_unique<SocialAuthService>(*auth, e);
  }

  Outcome<AuthResponse> signInWithGoogle() {
    auto service = socialAuth();
    std::optional<Outcome<AuthResponse>> result;
    service->signInWithGoogle([&](Outcome<AuthResponse> r) { result = std::move(r); });
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); })) << server->output();
    return result.value_or(Outcome<AuthResponse>::failure(std::runtime_error("no answer")));
  }

  std::unique_ptr<OAuthFlowHandler> flowHandler() {
    OAuthFlowHandler::Environment e;
    e.client.baseURL = baseURL;
    e.keychain = &keychain;
    e.background = &pool;
    e.main = &clock;
    e.sessions = sessions();
    return std::make_unique<OAuthFlowHandler>(e);
  }

  OAuthFlowHandler::OAuthConfig microsoftConfig() const {
    OAuthFlowHandler::OAuthConfig c;
    c.authorizationURL = provider->url("/o/oauth2/v2/auth");
    c.tokenExchangeEndpoint = "/api/integrations/microsoft/token";
    c.clientId = microsoftClient;
    c.redirectURI = "http://127.0.0.1/oauth-callback/microsoft";
    c.scopes = {"offline_access", "Mail.ReadWrite"};
    return c;
  }

  template <class T, class Start> Outcome<T> await(Start start) {
    std::optional<Outcome<T>> result;
    start([&](Outcome<T> r) { result = std::move(r); });
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); })) << server->output();
    return result.value_or(Outcome<T>::failure(std::runtime_error("no answer")));
  }

  void signUp() {
    auto r = await<AuthResponse>([&](auto done) {
      auth->signup("bob@example.com", "Passw0rd", std::string("Bob"), true, done);
    });
    ASSERT_TRUE(r.ok()) << APIClient::describe(r.error());
    keychain.save(r.value().token, KeychainManager::tokenKey);
  }

  static std::string text(const std::exception_ptr& error) {
    try {
      std::rethrow_exception(error);
    } catch (const IntegrationError& e) {
      return e.errorDescription();
    } catch (const SocialAuthError& e) {
      return "SocialAuthError:" + e.errorDescription().value_or("(none)");
    } catch (...) {
      return APIClient::describe(error);
    }
  }

  test::TempFolder folder;
  std::unique_ptr<test::FakeOAuthProvider> provider = std::make_unique<test::FakeOAuthProvider>();
  std::unique_ptr<test::ServerProcess> server;
  std::string baseURL;
  ScriptedSecretStore store;
  KeychainManager keychain{store, "com.orvindle.test"};
  WorkerPool pool{2};
  ManualClock clock;
  ScriptedWorkspace workspace;
  Browser browser;
  std::unique_ptr<APIClient> client;
  std::unique_ptr<AuthService> auth;
};

} // namespace

TEST_F(OAuthEndToEndTest, AProviderThatCannotBeReachedIsABadGateway) {
  signUp();
  auto handler = flowHandler();
  provider.reset();
  auto refreshed = await<TokenResponse>([&](auto done) {
    handler->refreshAccessToken("/api/integrations/microsoft/refresh", "refresh-1", std::nullopt,
                                std::nullopt, done);
  });
  ASSERT_FALSE(refreshed.ok());
  // The server answers 502; the client shows its own text for that.
  EXPECT_TRUE(refreshed.failedWith<NetworkError>());
  EXPECT_EQ(text(refreshed.error()), "Server error (Error 502). Please try again later.");
  EXPECT_NE(server->output().find("[OAuth] Microsoft unreachable"), std::string::npos);
}

TEST_F(OAuthEndToEndTest, GoogleSignInCreatesThenSignsInTheVerifiedAccount) {
  auto first = signInWithGoogle();
  ASSERT_TRUE(first.ok()) << text(first.error()) << server->output();
  EXPECT_EQ(first.value().message, "Account created");
  EXPECT_EQ(first.value().user.email, "ann@gmail.com");
  EXPECT_EQ(first.value().user.name, "Ann Lee");
  EXPECT_EQ(first.value().user.emailVerified, true);
  EXPECT_FALSE(first.value().token.empty());
  EXPECT_NE(browser.lastPage.find("You can close this tab"), std::string::npos);

  // The provider got the verifier of the challenge it was shown and the listener's address.
  auto exchange = provider->tokenRequests().back();
  EXPECT_EQ(exchange["grant_type"], "authorization_code");
  EXPECT_EQ(exchange["client_id"], googleClient);
  EXPECT_EQ(exchange["client_secret"], "google-secret");
  EXPECT_EQ(exchange["redirect_uri"].rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_NE(exchange["redirect_uri"].find("/oauthredirect"), std::string::npos);
  EXPECT_EQ(exchange["code_verifier"].size(), 43u);

  auto again = signInWithGoogle();
  ASSERT_TRUE(again.ok()) << text(again.error());
  EXPECT_EQ(again.value().message, "Logged in");
  EXPECT_EQ(again.value().user.id, first.value().user.id);
  EXPECT_NE(again.value().token, first.value().token);
  // No secret or token of the provider reaches the server's log.
  EXPECT_EQ(server->output().find("access-"), std::string::npos);
  EXPECT_EQ(server->output().find("google-secret"), std::string::npos);

  provider->email = "eve@example.com";
  provider->emailVerified = false;
  auto unverified = signInWithGoogle();
  ASSERT_FALSE(unverified.ok());
  EXPECT_EQ(text(unverified.error()), "Your Google account's email address is not verified. "
                                      "Please verify it with Google or sign up with your email.");
}

TEST_F(OAuthEndToEndTest, AnIntegrationFlowExchangesAndRefreshesThroughTheServer) {
  signUp();
  auto handler = flowHandler();
  auto config = microsoftConfig();
  auto code = await<std::string>([&](auto done) { handler->startAuthorizationFlow(config, done); });
  ASSERT_TRUE(code.ok()) << text(code.error());
  std::string verifier = handler->codeVerifier().value_or("");
  ASSERT_EQ(verifier.size(), 43u);

  auto tokens = await<TokenResponse>(
      [&](auto done) { handler->exchangeCodeForTokens(config, code.value(), done); });
  ASSERT_TRUE(tokens.ok()) << text(tokens.error()) << server->output();
  EXPECT_EQ(tokens.value().accessToken.rfind("access-", 0), 0u);
  ASSERT_TRUE(tokens.value().refreshToken);
  EXPECT_EQ(tokens.value().tokenType, "Bearer");

  auto exchange = provider->tokenRequests().back();
  EXPECT_EQ(exchange["code"], code.value());
  EXPECT_EQ(exchange["code_verifier"], verifier);
  EXPECT_EQ(exchange["redirect_uri"].rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_NE(exchange["redirect_uri"].find("/oauth-callback/microsoft"), std::string::npos);
  EXPECT_EQ(exchange["scope"], "offline_access Mail.ReadWrite");
  EXPECT_EQ(exchange["client_id"], microsoftClient);
  EXPECT_EQ(exchange.count("client_secret"), 0u); // a public client

  auto refreshed = await<TokenResponse>([&](auto done) {
    handler->refreshAccessToken("/api/integrations/microsoft/refresh", *tokens.value().refreshToken,
                                microsoftClient, std::string("offline_access Mail.ReadWrite"),
                                done);
  });
  ASSERT_TRUE(refreshed.ok()) << text(refreshed.error());
  EXPECT_NE(refreshed.value().accessToken, tokens.value().accessToken);
  EXPECT_FALSE(refreshed.value().refreshToken);
  EXPECT_EQ(provider->tokenRequests().back()["grant_type"], "refresh_token");

  // The provider's refusal and an unknown client come back as the server's texts.
  auto spent = await<TokenResponse>(
      [&](auto done) { handler->exchangeCodeForTokens(config, code.value(), done); });
  EXPECT_EQ(text(spent.error()), "Microsoft refused the request: Malformed auth code.");
  config.clientId = "someone-else";
  auto stranger = await<TokenResponse>(
      [&](auto done) { handler->exchangeCodeForTokens(config, "code-x", done); });
  EXPECT_EQ(text(stranger.error()), "The Microsoft integration is not configured on this server");
}

TEST_F(OAuthEndToEndTest, AForgedStateIsRefusedAndNothingIsExchanged) {
  signUp();
  provider->forgedState = "0000-forged";
  auto handler = flowHandler();
  auto code = await<std::string>(
      [&](auto done) { handler->startAuthorizationFlow(microsoftConfig(), done); });
  ASSERT_FALSE(code.ok());
  EXPECT_EQ(text(code.error()), "API error: OAuth state mismatch, possible CSRF attack");

  auto signIn = signInWithGoogle();
  ASSERT_FALSE(signIn.ok());
  EXPECT_EQ(text(signIn.error()), "SocialAuthError:Sign-in response could not be verified");
  EXPECT_TRUE(provider->tokenRequests().empty());
}

TEST_F(OAuthEndToEndTest, ABrowserThatNeverComesBackEndsAsCancelledAfterTenMinutes) {
  browser.follows = false;
  auto handler = flowHandler();
  std::optional<Outcome<std::string>> code;
  handler->startAuthorizationFlow(microsoftConfig(),
                                  [&](Outcome<std::string> r) { code = std::move(r); });
  auto service = socialAuth();
  std::optional<Outcome<AuthResponse>> signIn;
  service->signInWithGoogle([&](Outcome<AuthResponse> r) { signIn = std::move(r); });

  clock.advance(std::chrono::minutes(9));
  EXPECT_FALSE(code || signIn);
  clock.advance(std::chrono::minutes(1));
  ASSERT_TRUE(code && signIn);
  EXPECT_EQ(text(code->error()), "Operation was cancelled.");
  EXPECT_EQ(text(signIn->error()), "SocialAuthError:(none)");
  EXPECT_EQ(workspace.openedURLs().size(), 2u);
  EXPECT_TRUE(provider->tokenRequests().empty());
}

} // namespace orv
