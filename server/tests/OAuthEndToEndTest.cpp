// Google sign-in and an integration's OAuth flow from end to end, with no network: the
// application's own services, a real orvindle-server process, the loopback browser session and a
// fake provider on 127.0.0.1. A scripted workspace plays the browser.
#include "server/tests/OAuthServerFixture.h"

#include <gtest/gtest.h>

namespace orv {

using test::googleClient;
using test::microsoftClient;
using OAuthEndToEndTest = test::OAuthServerFixture;

// The server's token URL is fixed on its command line at start, so taking the provider away
// afterwards leaves the server calling an address that no longer answers.
TEST_F(OAuthEndToEndTest, AProviderThatCannotBeReachedIsABadGateway) {
  signUp();
  auto handler = flowHandler();
  // microsoftConfig() and socialAuth() read the provider's URLs, so neither can be called after
  // this. A refresh needs only the server's endpoint and a token; the two nullopts stand for the
  // client ID and the scope.
  provider.reset();
  auto refreshed = await<TokenResponse>([&](auto done) {
    handler->refreshAccessToken("/api/integrations/microsoft/refresh", "refresh-1", std::nullopt,
                                std::nullopt, done);
  });
  ASSERT_FALSE(refreshed.ok());
  // The server answers 502; the client shows its own text for that.
  EXPECT_TRUE(refreshed.failedWith<NetworkError>());
  // The 502 in this text shows that the failure came as the server's reply, not as a lost
  // connection between client and server.
  EXPECT_EQ(text(refreshed.error()), "Server error (Error 502). Please try again later.");
  // The server's log line may follow its reply.
  EXPECT_TRUE(pumpUntil([&] {
    return server->output().find("[OAuth] Microsoft unreachable") != std::string::npos;
  })) << server->output();
}

// Signs in three times against one database: a new account, the same account again, then an
// address the provider does not vouch for.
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
  // The fake provider runs inside the test process, so the form the server process posted to it
  // can be read here directly.
  EXPECT_EQ(exchange["grant_type"], "authorization_code");
  EXPECT_EQ(exchange["client_id"], googleClient);
  EXPECT_EQ(exchange["client_secret"], "google-secret");
  // rfind with position 0 is a prefix test. The listener's port differs from run to run, so only
  // the text before it and the path after it are checked.
  EXPECT_EQ(exchange["redirect_uri"].rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_NE(exchange["redirect_uri"].find("/oauthredirect"), std::string::npos);
  // 43 characters is what 32 bytes come to in unpadded base64url (256 bits at 6 per character,
  // rounded up), and also the shortest verifier PKCE allows.
  EXPECT_EQ(exchange["code_verifier"].size(), 43u);

  auto again = signInWithGoogle();
  ASSERT_TRUE(again.ok()) << text(again.error());
  EXPECT_EQ(again.value().message, "Logged in");
  // The same user ID shows that no second account was made; the token differs because each sign-in
  // here gets its own session.
  EXPECT_EQ(again.value().user.id, first.value().user.id);
  EXPECT_NE(again.value().token, first.value().token);
  // No secret or token of the provider reaches the server's log.
  EXPECT_EQ(server->output().find("access-"), std::string::npos);
  EXPECT_EQ(server->output().find("google-secret"), std::string::npos);

  // The provider reports the new address from the next sign-in on. The refusal below has no
  // "SocialAuthError:" prefix, so it reached text() as some other error type.
  provider->email = "eve@example.com";
  provider->emailVerified = false;
  auto unverified = signInWithGoogle();
  ASSERT_FALSE(unverified.ok());
  EXPECT_EQ(text(unverified.error()), "Your Google account's email address is not verified. "
                                      "Please verify it with Google or sign up with your email.");
}

// One handler goes through the whole life of an integration: authorization, exchange, refresh, and
// then two exchanges that must fail.
TEST_F(OAuthEndToEndTest, AnIntegrationFlowExchangesAndRefreshesThroughTheServer) {
  signUp();
  auto handler = flowHandler();
  auto config = microsoftConfig();
  auto code = await<std::string>([&](auto done) { handler->startAuthorizationFlow(config, done); });
  ASSERT_TRUE(code.ok()) << text(code.error());
  // Read here to be compared below with the verifier the provider receives. An absent verifier
  // becomes an empty string and fails the length check.
  std::string verifier = handler->codeVerifier().value_or("");
  ASSERT_EQ(verifier.size(), 43u);

  auto tokens = await<TokenResponse>(
      [&](auto done) { handler->exchangeCodeForTokens(config, code.value(), done); });
  ASSERT_TRUE(tokens.ok()) << text(tokens.error()) << server->output();
  EXPECT_EQ(tokens.value().accessToken.rfind("access-", 0), 0u);
  // Fatal, because the refresh below dereferences this token.
  ASSERT_TRUE(tokens.value().refreshToken);
  EXPECT_EQ(tokens.value().tokenType, "Bearer");

  auto exchange = provider->tokenRequests().back();
  EXPECT_EQ(exchange["code"], code.value());
  EXPECT_EQ(exchange["code_verifier"], verifier);
  EXPECT_EQ(exchange["redirect_uri"].rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_NE(exchange["redirect_uri"].find("/oauth-callback/microsoft"), std::string::npos);
  // The configured scopes reach the provider as one string, joined by a space.
  EXPECT_EQ(exchange["scope"], "offline_access Mail.ReadWrite");
  EXPECT_EQ(exchange["client_id"], microsoftClient);
  // Counting tells a field that was not sent from one sent empty.
  EXPECT_EQ(exchange.count("client_secret"), 0u); // a public client

  auto refreshed = await<TokenResponse>([&](auto done) {
    handler->refreshAccessToken("/api/integrations/microsoft/refresh", *tokens.value().refreshToken,
                                microsoftClient, std::string("offline_access Mail.ReadWrite"),
                                done);
  });
  ASSERT_TRUE(refreshed.ok()) << text(refreshed.error());
  EXPECT_NE(refreshed.value().accessToken, tokens.value().accessToken);
  // The refresh reply brings a new access token but no new refresh token, and that must show as an
  // empty optional.
  EXPECT_FALSE(refreshed.value().refreshToken);
  EXPECT_EQ(provider->tokenRequests().back()["grant_type"], "refresh_token");

  // The provider's refusal and an unknown client come back as the server's texts.
  auto spent = await<TokenResponse>(
      [&](auto done) { handler->exchangeCodeForTokens(config, code.value(), done); });
  EXPECT_EQ(text(spent.error()), "Microsoft refused the request: Malformed auth code.");
  // The server was started with a single Microsoft client ID, so a different one gets the "not
  // configured" text. Changing the local config does not affect the calls made above.
  config.clientId = "someone-else";
  auto stranger = await<TokenResponse>(
      [&](auto done) { handler->exchangeCodeForTokens(config, "code-x", done); });
  EXPECT_EQ(text(stranger.error()), "The Microsoft integration is not configured on this server");
}

TEST_F(OAuthEndToEndTest, AForgedStateIsRefusedAndNothingIsExchanged) {
  signUp();
  // Makes the provider's redirect carry a state other than the one it was sent. It stays set, so
  // both the integration flow and the Google sign-in below meet it.
  provider->forgedState = "0000-forged";
  auto handler = flowHandler();
  auto code = await<std::string>(
      [&](auto done) { handler->startAuthorizationFlow(microsoftConfig(), done); });
  ASSERT_FALSE(code.ok());
  EXPECT_EQ(text(code.error()), "API error: OAuth state mismatch, possible CSRF attack");

  auto signIn = signInWithGoogle();
  ASSERT_FALSE(signIn.ok());
  EXPECT_EQ(text(signIn.error()), "SocialAuthError:Sign-in response could not be verified");
  // Signing up does not involve the provider, so an empty list proves that neither flow sent its
  // code on for tokens.
  EXPECT_TRUE(provider->tokenRequests().empty());
}

TEST_F(OAuthEndToEndTest, ABrowserThatNeverComesBackEndsAsCancelledAfterTenMinutes) {
  // The browser leaves the page open without following it, so no redirect reaches either listener
  // and only the clock can end the flows.
  browser.follows = false;
  auto handler = flowHandler();
  std::optional<Outcome<std::string>> code;
  // Started without await(), which would pump until an answer came; here the test itself decides
  // how far the clock moves.
  handler->startAuthorizationFlow(microsoftConfig(),
                                  [&](Outcome<std::string> r) { code = std::move(r); });
  auto service = socialAuth();
  std::optional<Outcome<AuthResponse>> signIn;
  service->signInWithGoogle([&](Outcome<AuthResponse> r) { signIn = std::move(r); });

  clock.advance(std::chrono::minutes(9));
  // Neither flow may have ended at 9 minutes; one more minute makes 10, and then both must have.
  EXPECT_FALSE(code || signIn);
  clock.advance(std::chrono::minutes(1));
  ASSERT_TRUE(code && signIn);
  EXPECT_EQ(text(code->error()), "Operation was cancelled.");
  // "(none)" is what text() prints for a SocialAuthError without a description: a cancelled
  // sign-in has no message to show, while the integration flow has one.
  EXPECT_EQ(text(signIn->error()), "SocialAuthError:(none)");
  // One page for each flow; the timeout does not open another.
  EXPECT_EQ(workspace.openedURLs().size(), 2u);
  EXPECT_TRUE(provider->tokenRequests().empty());
}

} // namespace orv
