/*
 * Gives end-to-end tests a server process, a fake provider and the client objects that talk to
 * them. SetUp starts the server with the provider's URLs on its command line, waits for its port
 * and points the client there. A flow then opens its authorization URL through the workspace,
 * Browser follows the redirect to the flow's own listener, and the flow trades the code through
 * the server. Answers arrive in callbacks; await and pumpUntil run the manual clock, which is also
 * the flows' main queue, until the answer is there.
 */
#pragma once

#include "app/account/AuthService.h"
#include "app/account/SocialAuthError.h"
#include "app/account/SocialAuthService.h"
#include "app/backend/KeychainManager.h"
#include "app/integrations/IntegrationError.h"
#include "app/integrations/OAuthFlowHandler.h"
#include "base/ManualClock.h"
#include "base/URLComponents.h"
#include "base/WorkerPool.h"
#include "base/tests/RunUntil.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/websession/LoopbackWebAuthSession.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "server/ServerConfig.h"
#include "server/tests/FakeOAuthProvider.h"
#include "server/tests/ServerProcess.h"
#include "server/tests/TempFolder.h"
#include <fstream>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

namespace orv::test {

inline const std::string googleClient = "1001-fakeclient.apps.googleusercontent.com";
inline const std::string microsoftClient = "00000000-0000-0000-0000-00000000abcd";

// Follows the authorization URL to the provider's redirect and on to the loopback listener.
class Browser {
public:
  bool follows = true;
  // Body of the page the redirect led to; it changes only when the provider answers 302.
  std::string lastPage;

  void open(const std::string& url) {
    if (!follows)
      return; // the user never finishes: the tab just stays open
    // httplib does not follow redirects unless told to, so the 302 is seen here and its Location
    // fetched as a separate request.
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

// A real orvindle-server with a fake OAuth provider on 127.0.0.1, the application's backend
// client and auth service, and a scripted workspace whose browser follows the provider's
// redirects to the loopback listener.
class OAuthServerFixture : public ::testing::Test {
protected:
  void SetUp() override {
    provider->clientSecrets[googleClient] = "google-secret";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server starts. Its newline must not become part of the secret the provider expects.
    std::ofstream(folder / "google-secret.txt") << "google-secret\n";
    // Port 0 lets the system pick a free port, which waitForPort reports. The low Argon2 settings
    // keep sign-ups quick. Microsoft gets a client ID but no secret, as a public client.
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
    // Fatal, because the port is dereferenced next; a fatal failure in SetUp also keeps the test
    // body from running.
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

  // Builds a new service on the shared AuthService, with the fake provider in place of Google's
  // authorization page. It points at fixture members and must not outlive them.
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
    // ASSERT cannot be used in a function that returns a value, so a missing answer is recorded
    // here and returned as a "no answer" failure.
    EXPECT_TRUE(pumpUntil([&] { return result.has_value(); })) << server->output();
    return result.value_or(Outcome<AuthResponse>::failure(std::runtime_error("no answer")));
  }

  // The handler shares the fixture's keychain, where signUp() leaves the session token. SetUp must
  // have run, since baseURL is filled there.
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

  // Passes `start` a callback that stores the outcome, then pumps until it has been called. T must
  // be named by the caller, as in await<TokenResponse>(...), because it cannot be deduced.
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
    // signup only returns the token; saving it under this key is what lets a flow handler find the
    // session.
    keychain.save(r.value().token, KeychainManager::tokenKey);
  }

  // Gives the text for an error so that tests can compare it. The prefix on SocialAuthError lets a
  // test tell it from a server message with the same words. `error` must hold an exception, since
  // rethrowing a null pointer is undefined.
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

  // Members are destroyed in reverse order, and the order matters: auth goes before the client it
  // uses, the client before its pool, clock and keychain, and the server process before the
  // provider and the folder with its database.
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

} // namespace orv::test
