/*
 * Exercises a sign-in from the authorization URL, through the browser's callback, to the exchange
 * of the code for tokens, and the later refresh. A scripted browser session answers when told to,
 * a recording HTTP server plays the backend, and a manual clock serves as the main executor, so
 * completions arrive when a test pumps it. The handler carries two secrets between steps: starting
 * a flow sets the verifier and the expected state, the callback spends the state, and the exchange
 * spends the verifier. Several tests therefore read these values before the step that clears them.
 */
#include "app/integrations/OAuthFlowHandler.h"

#include "app/backend/KeychainManager.h"
#include "app/backend/NetworkError.h"
#include "app/integrations/IntegrationError.h"
#include "base/Log.h"
#include "base/ManualClock.h"
#include "base/URLComponents.h"
#include "base/WorkerPool.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/websession/ScriptedWebAuthSession.h"

#include "base/tests/RunUntil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>
#include <thread>

using namespace orv;
using nlohmann::json;

namespace {

// The server sees this path in front of the endpoint given in the config, so
// "/api/integrations/google/token" arrives with both parts joined.
const std::string apiRoot = "/functions/v1/orvindle-api";
// This is the URL-safe base64 alphabet, with "-" and "_" instead of "+" and "/". It leaves out
// "=", so a padded value fails the character check too.
const std::string base64URLAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Collects a completion and counts how often it came, so that a test can tell "not yet" from
// "once" and from "twice". The recorder captures the address of this object, which must stay in
// place until the completion has arrived.
template <class T> struct Result {
  int calls = 0;
  std::optional<Outcome<T>> outcome;
  auto recorder() {
    return [this](Outcome<T> r) {
      ++calls;
      outcome = std::move(r);
    };
  }
};

// Rethrowing is how the concrete type is got back out of an exception_ptr, so the pointer must not
// be null. The result points into a thread-local copy and holds until the next call on the same
// thread; another exception type gives nullptr.
const IntegrationError* integrationError(const std::exception_ptr& error) {
  static thread_local std::optional<IntegrationError> held;
  held.reset();
  try {
    std::rethrow_exception(error);
  } catch (const IntegrationError& e) {
    // The copy lets the returned pointer outlive the catch block, where the reference e ends.
    held = e;
  } catch (...) {
  }
  return held ? &*held : nullptr;
}

std::string errorText(const std::exception_ptr& error) {
  if (auto* e = integrationError(error))
    return e->errorDescription();
  // Errors of other types, such as those from the token requests, are worded by the API client
  // instead.
  return APIClient::describe(error);
}

// A handler whose browser is scripted and whose backend is a recording server; the test
// thread is the main executor.
class OAuthFlowHandlerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // This token is what later shows up as "Bearer tok-123" in the Authorization header; a test
    // that removes it gets the logged-out error.
    keychain.save("tok-123", KeychainManager::tokenKey);
    handler = makeHandler();
    server.replyAlways({200, R"({"access_token":"at-1","refresh_token":"rt-1","expires_in":3599,)"
                             R"("token_type":"Bearer"})"});
  }
  // One test installs a sink that captures its own local variables. Clearing it here keeps later
  // log lines from calling into a finished test.
  void TearDown() override { Log::setSink({}); }

  // Builds a handler around the fixture's current members. A test that swaps the script has to
  // call this again, because the session factory is given the script at this point.
  std::unique_ptr<OAuthFlowHandler> makeHandler() {
    OAuthFlowHandler::Environment e;
    e.client.baseURL = server.base();
    e.client.willSend = [this](const HttpRequest& r) {
      // Requests may be sent from a pool thread while the test thread reads the list, so both
      // sides take the same mutex.
      std::lock_guard lock(mutex);
      sent.push_back(r);
    };
    e.keychain = &keychain;
    e.background = &pool;
    e.main = &clock;
    e.sessions = ScriptedWebAuthSession::factory(script, clock);
    // The flag is read on each call, not when the handler is built, so a test can make randomness
    // fail on an existing handler.
    e.randomBytes = [this](size_t n) {
      if (randomFails)
        throw std::runtime_error("no entropy");
      return Crypto::randomBytes(n);
    };
    return std::make_unique<OAuthFlowHandler>(e);
  }

  // Use this to wait for work that passes through the worker pool; for completions already queued
  // on the clock, one runPending is enough.
  template <class Done> bool pumpUntil(Done done) { return test::runUntil(clock, done); }

  OAuthFlowHandler::OAuthConfig config() const {
    OAuthFlowHandler::OAuthConfig c;
    c.authorizationURL = "https://accounts.example.com/o/oauth2/v2/auth";
    c.tokenExchangeEndpoint = "/api/integrations/google/token";
    c.clientId = "123-abc.apps.example.com";
    // The redirect has no port here. The scripted session claims port 49152, and the tests expect
    // that port in the URL, in the callback and in the exchange.
    c.redirectURI = "http://127.0.0.1/oauthredirect";
    c.scopes = {"https://www.googleapis.com/auth/gmail.compose", "email"};
    return c;
  }

  // Runs a flow up to its code.
  std::string codeFromFlow(const OAuthFlowHandler::OAuthConfig& c) {
    // Afterwards the handler still holds the verifier but no expected state, which is the position
    // from which an exchange starts.
    Result<std::string> flow;
    handler->startAuthorizationFlow(c, flow.recorder());
    // The response can be composed only after the flow has started, since the state it must echo
    // is created there.
    EXPECT_TRUE(script->respond("http://127.0.0.1:49152/oauthredirect?code=C-1&state=" +
                                handler->expectedState().value_or("")));
    clock.runPending();
    EXPECT_TRUE(flow.outcome && flow.outcome->ok());
    return flow.outcome && flow.outcome->ok() ? flow.outcome->value() : "";
  }

  Result<TokenResponse> exchange(const OAuthFlowHandler::OAuthConfig& c, const std::string& code) {
    Result<TokenResponse> r;
    handler->exchangeCodeForTokens(c, code, r.recorder());
    // The recorder points at the local r, so the wait has to end before r is returned.
    EXPECT_TRUE(pumpUntil([&] { return r.calls > 0; }));
    return r;
  }

  // Parsing makes the comparison independent of key order and spacing. At least one request must
  // have reached the server, as back() needs a non-empty list.
  json lastBody() { return json::parse(server.requests().back().body); }

  test::RecordingServer server;
  ScriptedSecretStore store;
  KeychainManager keychain{store, "com.orvindle.test"};
  WorkerPool pool{2};
  ManualClock clock;
  std::shared_ptr<ScriptedWebAuthSession::Script> script =
      std::make_shared<ScriptedWebAuthSession::Script>();
  bool randomFails = false;
  std::mutex mutex;
  std::vector<HttpRequest> sent;
  // Declared last so that it is destroyed first, while the keychain, pool and clock it was given
  // pointers to still exist.
  std::unique_ptr<OAuthFlowHandler> handler;
};

} // namespace

TEST_F(OAuthFlowHandlerTest, PkceVerifierAndChallenge) {
  // RFC 7636, appendix B.
  EXPECT_EQ(OAuthFlowHandler::generateCodeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  auto a = handler->generateCodeVerifier(), b = handler->generateCodeVerifier();
  EXPECT_NE(a, b);
  for (const auto& text : {a, handler->generateCodeChallenge(a)}) {
    // A SHA-256 digest has 32 bytes, or 256 bits; at 6 bits a character that rounds up to 43
    // characters without padding. The verifier has the same length.
    EXPECT_EQ(text.size(), 43u);
    EXPECT_EQ(text.find_first_not_of(base64URLAlphabet), std::string::npos) << text;
  }
  // With no entropy the generator has to throw; a predictable verifier would defeat the purpose of
  // the challenge.
  randomFails = true;
  EXPECT_THROW(handler->generateCodeVerifier(), std::runtime_error);
}

TEST_F(OAuthFlowHandlerTest, AuthorizationURLIsExact) {
  auto c = config();
  c.authorizationURL += "?stale=1"; // the configured query is replaced
  // "scope" is also one of the handler's own items, so the extra value replaces it where it
  // stands. The two new names go to the end in alphabetical order: access_type comes before prompt
  // although prompt is listed first here.
  c.additionalParams = {{"prompt", "consent"}, {"access_type", "offline"}, {"scope", "only"}};
  Result<std::string> flow;
  handler->startAuthorizationFlow(c, flow.recorder());
  ASSERT_EQ(script->startedURLs().size(), 1u);
  ASSERT_TRUE(handler->codeVerifier() && handler->expectedState());
  // The verifier is random on each run, so the expected challenge is computed from the one the
  // handler holds.
  std::string challenge = OAuthFlowHandler::generateCodeChallenge(*handler->codeVerifier());
  std::string state = *handler->expectedState();
  // The state has the shape of an upper-case UUID: 32 hexadecimal digits and 4 hyphens make 36
  // characters.
  EXPECT_EQ(state.size(), 36u);
  EXPECT_EQ(state.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << state;
  EXPECT_EQ(script->startedURLs()[0],
            "https://accounts.example.com/o/oauth2/v2/auth?client_id=123-abc.apps.example.com&"
            "redirect_uri=http%3A%2F%2F127.0.0.1%3A49152%2Foauthredirect&response_type=code&"
            "scope=only&code_challenge=" +
                challenge + "&code_challenge_method=S256&state=" + state +
                "&access_type=offline&prompt=consent");
  EXPECT_EQ(script->preparedRedirects(),
            std::vector<std::string>{"http://127.0.0.1:49152/oauthredirect"});
  // An http redirect cannot supply a scheme of its own, so the application's scheme is handed to
  // the session.
  EXPECT_EQ(script->callbackSchemes(), std::vector<std::string>{"orvindle"});

  // Without scopes or extras: the seven items, "scope" present and empty.
  auto plain = config();
  plain.scopes.clear();
  handler->startAuthorizationFlow(plain, flow.recorder());
  // The start just above is the second one in this test, so back() picks its URL and not the one
  // checked earlier.
  auto url = URLComponents::parse(script->startedURLs().back());
  ASSERT_TRUE(url && url->queryItems);
  std::vector<std::string> names;
  for (const auto& item : *url->queryItems)
    names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"client_id", "redirect_uri", "response_type", "scope",
                                             "code_challenge", "code_challenge_method", "state"}));
  EXPECT_EQ(url->firstItem("scope")->value, "");
}

// The rows fix which rule wins. A session error beats even a complete URL, a provider error with a
// value beats a code, and a missing code is reported before a missing state, as the bare callback
// address shows. The state is compared last, before the code is handed out.
TEST_F(OAuthFlowHandlerTest, CallbackRules) {
  using Code = WebAuthSessionError::Code;
  const std::string cb = "http://127.0.0.1:49152/oauthredirect";
  // A name without "=" counts as absent, while "code=" is a present, empty value and succeeds.
  // With repeated names the first one decides: "state=X&state=S" fails against S, and
  // "error&error=late" is no error because the first has no value. The state comparison is case
  // sensitive, and having no expected state refuses the callback.
  struct Row {
    std::optional<std::string> url;
    std::optional<WebAuthSessionError> error;
    std::optional<std::string> expected; // the expected state
    std::string outcome;                 // "code:<value>" or the error text
  } rows[] = {
      {cb + "?code=C&state=S", WebAuthSessionError(Code::canceledLogin), "S",
       "Operation was cancelled."},
      {std::nullopt, WebAuthSessionError(Code::callbackListenerFailed), "S",
       "Network error: The sign-in could not receive the browser's answer."},
      {std::nullopt, std::nullopt, "S", "API error: No authorization code in callback"},
      {cb, std::nullopt, "S", "API error: No authorization code in callback"},
      {cb + "?", std::nullopt, "S", "API error: No authorization code in callback"},
      {"http://127.0.0.1:1/a b?code=C&state=S", std::nullopt, "S",
       "API error: No authorization code in callback"},
      {cb + "?error=access_denied&state=S", std::nullopt, "S", "API error: access_denied"},
      {cb + "?error=access_denied&error_description=The%20user%20said%20no&state=S", std::nullopt,
       "S", "API error: The user said no"},
      {cb + "?error=x&error_description&state=S", std::nullopt, "S", "API error: x"},
      {cb + "?code=C&error=denied&state=S", std::nullopt, "S", "API error: denied"},
      {cb + "?error&code=C&state=S", std::nullopt, "S", "code:C"},
      {cb + "?error&error=late&code=C&state=S", std::nullopt, "S", "code:C"},
      {cb + "?state=S", std::nullopt, "S", "API error: No authorization code in callback"},
      {cb + "?code&state=S", std::nullopt, "S", "API error: No authorization code in callback"},
      {cb + "?code=&state=S", std::nullopt, "S", "code:"},
      {cb + "?code=C", std::nullopt, "S", "API error: OAuth state mismatch, possible CSRF attack"},
      {cb + "?code=C&state", std::nullopt, "S",
       "API error: OAuth state mismatch, possible CSRF attack"},
      {cb + "?code=C&state=abc-1", std::nullopt, "ABC-1",
       "API error: OAuth state mismatch, possible CSRF attack"},
      {cb + "?code=C&state=S", std::nullopt, std::nullopt,
       "API error: OAuth state mismatch, possible CSRF attack"},
      {cb + "?code=C&state=X&state=S", std::nullopt, "S",
       "API error: OAuth state mismatch, possible CSRF attack"},
      {cb + "?code=C1&code=C2&state=S&state=X", std::nullopt, "S", "code:C1"},
      {cb + "?code=4%2F0Ab%2B&state=S", std::nullopt, "S", "code:4/0Ab+"},
  };
  for (const auto& row : rows) {
    auto r = OAuthFlowHandler::handleCallback(row.url, row.error, row.expected);
    // The "code:" prefix keeps a success apart from an error text in one string, and makes an
    // empty code visible.
    EXPECT_EQ(r.ok() ? "code:" + r.value() : errorText(r.error()), row.outcome)
        << row.url.value_or("(none)");
  }
}

TEST_F(OAuthFlowHandlerTest, CallbackScheme) {
  const std::pair<const char*, const char*> rows[] = {
      {"com.googleusercontent.apps.123-abc:/oauthredirect", "com.googleusercontent.apps.123-abc"},
      {"orvindle://oauth-callback/microsoft", "orvindle"},
      {"MyApp://x", "MyApp"},
      {"https://example.com/cb", "orvindle"},
      {"HTTP://example.com/cb", "orvindle"},
      {"hTtPs://example.com/cb", "orvindle"},
      {"http://127.0.0.1/oauthredirect", "orvindle"},
      {"no-colon-here", "orvindle"},
      {"", "orvindle"},
      {"app:", "app"},
  };
  for (auto [uri, scheme] : rows)
    EXPECT_EQ(handler->callbackScheme(uri), scheme) << uri;
}

TEST_F(OAuthFlowHandlerTest, FlowThenExchangeSendsTheVerifierAndTheRedirectUsed) {
  auto c = config();
  Result<std::string> flow;
  handler->startAuthorizationFlow(c, flow.recorder());
  // Read now because the exchange clears the verifier, and the request body further down has to be
  // compared with it.
  std::string verifier = handler->codeVerifier().value_or("");
  std::string state = handler->expectedState().value_or("");
  ASSERT_TRUE(script->respond("http://127.0.0.1:49152/oauthredirect?code=C-1&state=" + state));
  // The session's answer is delivered through the clock, so the completion is checked after this
  // pump.
  clock.runPending();
  ASSERT_EQ(flow.calls, 1);
  ASSERT_TRUE(flow.outcome->ok());
  EXPECT_EQ(flow.outcome->value(), "C-1");
  // The verifier waits for the exchange; the state is spent.
  EXPECT_EQ(handler->codeVerifier(), verifier);
  EXPECT_FALSE(handler->expectedState());

  auto tokens = exchange(c, "C-1");
  ASSERT_TRUE(tokens.outcome->ok()) << APIClient::describe(tokens.outcome->error());
  EXPECT_EQ(tokens.outcome->value(), (TokenResponse{"at-1", "rt-1", 3599, "Bearer"}));
  EXPECT_FALSE(handler->codeVerifier());
  EXPECT_FALSE(handler->expectedState());

  auto request = server.requests().back();
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, apiRoot + "/api/integrations/google/token");
  // The body is compared as text. nlohmann::json sorts object keys by default, so the order of
  // this list does not matter. The redirect carries the port that was really used, the scopes are
  // joined by a space, and public_client is the string "true", not a boolean.
  EXPECT_EQ(request.body, json({{"code", "C-1"},
                                {"redirect_uri", "http://127.0.0.1:49152/oauthredirect"},
                                {"client_id", "123-abc.apps.example.com"},
                                {"code_verifier", verifier},
                                {"scope", "https://www.googleapis.com/auth/gmail.compose email"},
                                {"public_client", "true"}})
                              .dump());
  std::lock_guard lock(mutex);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].timeout, 60);
  std::vector<std::pair<std::string, std::string>> headers{{"Accept", "application/json"},
                                                           {"Authorization", "Bearer tok-123"},
                                                           {"Content-Type", "application/json"}};
  // Comparing the whole vector fixes the order of the headers as well and rules out extra ones.
  EXPECT_EQ(sent[0].headers, headers);
}

TEST_F(OAuthFlowHandlerTest, ExchangeWithoutAFlowAndFailedExchangesStillClear) {
  auto c = config();
  // Without scopes the body has no "scope" key at all, unlike the authorization URL, which keeps
  // an empty one.
  c.scopes.clear();
  // With no flow before it, the exchange still goes out, carrying an empty verifier and the
  // configured redirect without a port.
  exchange(c, "lonely");
  EXPECT_EQ(lastBody(),
            json::parse(R"({"code":"lonely","redirect_uri":"http://127.0.0.1/oauthredirect",
      "client_id":"123-abc.apps.example.com","code_verifier":"","public_client":"true"})"));

  // A fresh flow gives the failing exchange a verifier to clear; otherwise the checks below would
  // hold from the start.
  codeFromFlow(config());
  server.replyAlways({400, R"({"error":"invalid_grant"})"});
  auto failed = exchange(config(), "C-1");
  ASSERT_FALSE(failed.outcome->ok());
  EXPECT_EQ(APIClient::describe(failed.outcome->error()), "invalid_grant");
  EXPECT_FALSE(handler->codeVerifier());
  EXPECT_FALSE(handler->expectedState());

  // No session token: nothing is sent, and the flow's secrets are spent all the same.
  codeFromFlow(config());
  keychain.remove(KeychainManager::tokenKey);
  // Taken before the call, so an equal count afterwards shows that the request was stopped before
  // reaching the server.
  size_t before = server.count();
  auto unauthorised = exchange(config(), "C-1");
  ASSERT_FALSE(unauthorised.outcome->ok());
  EXPECT_EQ(APIClient::describe(unauthorised.outcome->error()), "Please log in to continue");
  EXPECT_EQ(server.count(), before);
  EXPECT_FALSE(handler->codeVerifier());
}

TEST_F(OAuthFlowHandlerTest, RefreshSendsItsOwnBodyAndLeavesTheFlowAlone) {
  // Leaves a verifier pending, so the last check can show that a refresh does not clear it as an
  // exchange does.
  codeFromFlow(config());
  auto verifier = handler->codeVerifier();
  // An absent client id or scope is left out of the body altogether, not sent as null or as an
  // empty string.
  struct Row {
    std::optional<std::string> clientId, scope;
    json body;
  } rows[] = {
      {"cid", "Mail.ReadWrite offline_access",
       json({{"refresh_token", "rt-0"},
             {"client_id", "cid"},
             {"scope", "Mail.ReadWrite offline_access"},
             {"public_client", "true"}})},
      {std::nullopt, std::nullopt, json({{"refresh_token", "rt-0"}, {"public_client", "true"}})},
  };
  for (const auto& row : rows) {
    // A new Result for each row starts with zero calls, so the wait below cannot be satisfied by
    // the previous row's reply.
    Result<TokenResponse> r;
    handler->refreshAccessToken("/api/integrations/microsoft/refresh", "rt-0", row.clientId,
                                row.scope, r.recorder());
    ASSERT_TRUE(pumpUntil([&] { return r.calls > 0; }));
    ASSERT_TRUE(r.outcome->ok());
    EXPECT_EQ(server.requests().back().target, apiRoot + "/api/integrations/microsoft/refresh");
    EXPECT_EQ(server.requests().back().body, row.body.dump());
  }
  EXPECT_EQ(handler->codeVerifier(), verifier);
}

TEST_F(OAuthFlowHandlerTest, FlowsThatCannotStart) {
  // The sessions column shows how far the start got. Failing randomness stops it before a session
  // is made, hence 0. The malformed URL still counts 1, because the redirect with its port has to
  // be claimed before the URL can be built.
  struct Row {
    const char* name;
    std::function<void(OAuthFlowHandler::OAuthConfig&)> arrange;
    std::string text;
    int sessions;
  } rows[] = {
      {"no secure randomness", [this](auto&) { randomFails = true; },
       "API error: Failed to start authentication session", 0},
      {"redirect not claimed", [this](auto&) { script->refusePrepare = true; },
       "API error: Failed to start authentication session", 1},
      {"browser not opened", [this](auto&) { script->refuseStart = true; },
       "API error: Failed to start authentication session", 1},
      {"authorization URL", [](auto& c) { c.authorizationURL = "https://h/o auth"; },
       "API error: Invalid authorization URL", 1},
  };
  for (const auto& row : rows) {
    // Refusal flags set on a script would carry over to the next row, so each row gets a new
    // script and a handler built around it.
    script = std::make_shared<ScriptedWebAuthSession::Script>();
    randomFails = false;
    handler = makeHandler();
    auto c = config();
    // Must come after the resets above, since the lambdas change the current script or the flag
    // that was just cleared.
    row.arrange(c);
    Result<std::string> flow;
    handler->startAuthorizationFlow(c, flow.recorder());
    clock.runPending();
    ASSERT_EQ(flow.calls, 1) << row.name;
    EXPECT_EQ(errorText(flow.outcome->error()), row.text) << row.name;
    EXPECT_FALSE(handler->codeVerifier()) << row.name;
    EXPECT_FALSE(handler->expectedState()) << row.name;
    EXPECT_EQ(script->sessionsMade(), row.sessions) << row.name;
    // A failed start must leave no session behind that could still receive an answer.
    EXPECT_FALSE(script->isRunning()) << row.name;
  }
}

TEST_F(OAuthFlowHandlerTest, ANewAttemptCancelsTheRunningOne) {
  Result<std::string> first, second;
  handler->startAuthorizationFlow(config(), first.recorder());
  // Starting again while the first session runs cancels that session; the cancellation reaches the
  // first callback and not the second.
  handler->startAuthorizationFlow(config(), second.recorder());
  clock.runPending();
  ASSERT_EQ(first.calls, 1);
  EXPECT_EQ(errorText(first.outcome->error()), "Operation was cancelled.");
  EXPECT_EQ(second.calls, 0);
  ASSERT_TRUE(handler->expectedState()); // the second flow's fields are untouched
  ASSERT_TRUE(script->respond("http://127.0.0.1:49152/oauthredirect?code=C-2&state=" +
                              *handler->expectedState()));
  clock.runPending();
  ASSERT_EQ(second.calls, 1);
  EXPECT_EQ(second.outcome->value(), "C-2");

  // A provider refusal or a state that differs ends the flow with both fields cleared.
  handler->startAuthorizationFlow(config(), first.recorder());
  // The state cannot match the one generated for this flow. The recorder of the first attempt is
  // reused, so its earlier cancellation is overwritten by this result.
  script->respond("http://127.0.0.1:49152/oauthredirect?code=C&state=forged");
  clock.runPending();
  EXPECT_EQ(errorText(first.outcome->error()),
            "API error: OAuth state mismatch, possible CSRF attack");
  EXPECT_FALSE(handler->codeVerifier());
  EXPECT_FALSE(handler->expectedState());

  // Going away ends the flow without a call back.
  Result<std::string> orphan;
  handler->startAuthorizationFlow(config(), orphan.recorder());
  handler.reset();
  // Runs whatever the destroyed handler may have left queued, so a late completion would be
  // counted here.
  clock.runPending();
  EXPECT_EQ(orphan.calls, 0);
  // One cancel comes from the replaced first attempt and one from destroying the handler. The two
  // flows that got an answer add none.
  EXPECT_EQ(script->cancels(), 2);
}

TEST_F(OAuthFlowHandlerTest, AnUnreadableTokenReplyNeverReachesTheLog) {
  std::vector<std::string> lines;
  // Log lines may come from a worker thread, so the sink takes the same mutex as the check below.
  Log::setSink([&](const std::string& line) {
    std::lock_guard lock(mutex);
    lines.push_back(line);
  });
  // expires_in is text where a number is needed, so parsing fails while both tokens sit in the
  // body. That is the case where quoting the reply in a message would expose them.
  server.replyAlways({200,
                      R"({"access_token":"ya29.SECRET-access","refresh_token":"1//SECRET-refresh",)"
                      R"("expires_in":"soon"})"});
  ::testing::internal::CaptureStdout();
  auto r = exchange(config(), "C");
  std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_FALSE(r.outcome->ok());
  auto text = APIClient::describe(r.outcome->error());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("Failed to parse response: ", 0), 0u) << text;
  std::lock_guard lock(mutex);
  // If nothing had been logged, the loop below would pass without checking a line.
  EXPECT_FALSE(lines.empty());
  for (const auto& out : lines) {
    EXPECT_EQ(out.find("SECRET"), std::string::npos) << out;
    printed += out;
  }
  EXPECT_EQ(printed.find("SECRET"), std::string::npos) << printed;
  EXPECT_EQ(text.find("SECRET"), std::string::npos);
}
