// The Gmail and Outlook plugins writing drafts: a recording server plays Gmail and Microsoft
// Graph, a real orvindle-server with a fake provider refreshes the tokens, and the Google
// sign-in runs through the scripted browser.
#include "app/integrations/GmailPlugin.h"
#include "app/integrations/IntegrationCredentials.h"
#include "app/integrations/OutlookEmailPlugin.h"
#include "base/Crypto.h"
#include "base/SettingsStore.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "server/tests/OAuthServerFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orv {
namespace {

using Reply = test::RecordingServer::Reply;

class IntegrationDraftsTest : public test::OAuthServerFixture {
protected:
  void SetUp() override {
    OAuthServerFixture::SetUp();
    signUp();
    provider->issueRefreshToken("refresh-seed");
  }

  IntegrationEnvironment environment() {
    IntegrationEnvironment e;
    e.keychain = &keychain;
    e.defaults = &settings;
    e.main = &clock;
    e.background = &pool;
    e.http = http;
    e.oauth.client.baseURL = baseURL;
    e.oauth.background = &pool;
    e.oauth.sessions = sessions();
    e.googleClientId = test::googleClient;
    e.microsoftMailClientId = test::microsoftClient;
    e.googleAuthorizationURL = provider->url("/o/oauth2/v2/auth");
    e.microsoftAuthorizationURL = provider->url("/o/oauth2/v2/auth");
    e.gmailAPIBase = mailBase() + "/gmail/v1";
    e.graphAPIBase = mailBase() + "/v1.0";
    return e;
  }

  std::string mailBase() const { return "http://127.0.0.1:" + std::to_string(mail.port()); }

  // Tokens as an earlier sign-in left them.
  void storeTokens(const std::string& prefix, std::optional<std::string> refresh) {
    keychain.save("access-old", IntegrationCredentials::account(prefix + "_access_token"));
    if (refresh)
      keychain.save(*refresh, IntegrationCredentials::account(prefix + "_refresh_token"));
  }

  Outcome<DraftResult> draft(MailDraftPlugin& plugin, const std::string& to = "sam@example.com",
                             const std::string& subject = "Notes",
                             const std::string& body = "Hi Sam") {
    return await<DraftResult>([&](auto done) { plugin.createDraft(to, subject, body, done); });
  }

  static std::string failureText(const Outcome<DraftResult>& r) {
    if (r.ok())
      return "(succeeded)";
    try {
      std::rethrow_exception(r.error());
    } catch (const IntegrationError& e) {
      return e.errorDescription();
    } catch (const TransportError&) {
      return "TransportError";
    } catch (...) {
      return "(other)";
    }
  }

  size_t refreshCalls() const {
    size_t n = 0;
    for (auto& form : provider->tokenRequests())
      n += form["grant_type"] == "refresh_token";
    return n;
  }

  SettingsStore settings{folder / "settings.json"};
  test::RecordingServer mail;
  std::shared_ptr<HttpSession> http = std::make_shared<HttpSession>(); // closed before the server
};

// What the mail server answers in turn, and how the draft ends.
struct DraftCase {
  const char* name;
  std::vector<Reply> replies;
  const char* refreshToken;           // the stored one, if any
  size_t requests;                    // draft requests the mail server saw
  std::string outcome;                // "(succeeded)" or the error text
  std::optional<std::string> draftId; // of a success
  IntegrationConnectionState state;   // afterwards
};

const std::string gmailReconnect = "Reconnect Gmail to let Orvindle write drafts.";
const std::string outlookReconnect = "Reconnect Outlook to let Orvindle write drafts.";
const auto connectedState = IntegrationConnectionState::connected;
const auto disconnectedState = IntegrationConnectionState::disconnected;

std::vector<DraftCase> gmailCases() {
  const char* seed = "refresh-seed";
  return {
      {"ok", {{200, R"({"id":"r-1"})"}}, seed, 1, "(succeeded)", "r-1", connectedState},
      {"401 cured",
       {{401, "stale"}, {200, R"({"id":"r-2"})"}},
       seed,
       2,
       "(succeeded)",
       "r-2",
       connectedState},
      {"401 twice",
       {{401, "stale"}, {401, "still stale"}},
       seed,
       2,
       "API error: Gmail API error: still stale",
       std::nullopt,
       connectedState},
      {"401, refresh refused",
       {{401, "stale"}},
       "refresh-unknown",
       1,
       "API error: Gmail API error: stale",
       std::nullopt,
       disconnectedState},
      {"401 no refresh token",
       {{401, "stale"}},
       nullptr,
       1,
       "API error: Gmail API error: stale",
       std::nullopt,
       disconnectedState},
      {"403 insufficient",
       {{403, "insufficientPermissions"}},
       seed,
       1,
       gmailReconnect,
       std::nullopt,
       connectedState},
      {"403 other",
       {{403, "rate limited"}},
       seed,
       1,
       "API error: Gmail API error: rate limited",
       std::nullopt,
       connectedState},
      {"400 scope",
       {{400, "bad scope here"}},
       seed,
       1,
       gmailReconnect,
       std::nullopt,
       connectedState},
      {"400 Scope is not one of the words",
       {{400, "Scope"}},
       seed,
       1,
       "API error: Gmail API error: Scope",
       std::nullopt,
       connectedState},
      {"500",
       {{500, "oops"}},
       seed,
       1,
       "API error: Gmail API error: oops",
       std::nullopt,
       connectedState},
      {"not JSON",
       {{200, "<html>", "text/html"}},
       seed,
       1,
       "(succeeded)",
       std::nullopt,
       connectedState},
      {"id not text", {{201, R"({"id":7})"}}, seed, 1, "(succeeded)", std::nullopt, connectedState},
      {"not UTF-8",
       {{502, "bad \xff\xfe"}},
       seed,
       1,
       "API error: Gmail API error: Unknown error",
       std::nullopt,
       connectedState},
      {"not UTF-8 names no scope",
       {{403, "scope \xff"}},
       seed,
       1,
       "API error: Gmail API error: Unknown error",
       std::nullopt,
       connectedState},
  };
}

} // namespace

TEST_F(IntegrationDraftsTest, GmailAnswersByStatusAndBody) {
  for (const auto& c : gmailCases()) {
    SCOPED_TRACE(c.name);
    keychain.remove(IntegrationCredentials::account("gmail_refresh_token"));
    storeTokens("gmail",
                c.refreshToken ? std::optional<std::string>(c.refreshToken) : std::nullopt);
    GmailPlugin gmail(environment());
    ASSERT_EQ(gmail.connectionState(), connectedState);
    mail.replyInTurn(c.replies);
    const size_t before = mail.count(), refreshesBefore = refreshCalls();
    auto r = draft(gmail);
    EXPECT_EQ(failureText(r), c.outcome);
    if (r.ok()) {
      EXPECT_EQ(r.value(), (DraftResult{true, "Draft saved in Gmail", c.draftId}));
    }
    EXPECT_EQ(mail.count() - before, c.requests);
    EXPECT_EQ(gmail.connectionState(), c.state);
    auto sent = mail.requests();
    const bool refreshed = c.requests == 2;
    EXPECT_EQ(refreshCalls() - refreshesBefore,
              refreshed || std::string(c.name) == "401, refresh refused" ? 1u : 0u);
    if (refreshed) {
      // The resend carries the token the refresh brought; the refresh named no scope.
      const auto& again = sent.back();
      EXPECT_EQ(again.header("authorization"),
                "Bearer " + *keychain.read(IntegrationCredentials::account("gmail_access_token")));
      EXPECT_NE(again.header("authorization"), "Bearer access-old");
      EXPECT_EQ(provider->tokenRequests().back().count("scope"), 0u);
      EXPECT_EQ(provider->tokenRequests().back()["client_id"], test::googleClient);
    }
  }
}

TEST_F(IntegrationDraftsTest, GmailSendsTheEncodedMessage) {
  storeTokens("gmail", std::nullopt);
  GmailPlugin gmail(environment());
  mail.replyAlways({200, R"({"id":"d"})"});
  // Characters whose Base64 holds "+", "/" and "=".
  const std::string body = "Line one\nline two ~~~???>>>";
  ASSERT_TRUE(draft(gmail, "sam@example.com\r\n", "Q3\nplan\xe2\x80\xa8now", body).ok());
  auto sent = mail.requests().at(0);
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.target, "/gmail/v1/users/me/drafts");
  EXPECT_EQ(sent.header("authorization"), "Bearer access-old");
  EXPECT_EQ(sent.header("content-type"), "application/json");
  auto json = nlohmann::json::parse(sent.body);
  ASSERT_EQ(json.size(), 1u);
  ASSERT_EQ(json["message"].size(), 1u);
  const std::string raw = json["message"]["raw"];
  EXPECT_EQ(raw.find_first_of("+/="), std::string::npos);
  std::string standard = raw;
  for (char& ch : standard)
    ch = ch == '-' ? '+' : ch == '_' ? '/' : ch;
  while (standard.size() % 4)
    standard += '=';
  EXPECT_EQ(Crypto::fromBase64(standard), "To: sam@example.com  \r\nSubject: Q3 plan now\r\n"
                                          "Content-Type: text/plain; charset=utf-8\r\n\r\n" +
                                              body);
}

TEST(GmailRawMessage, HeaderLinesFoldEveryLineBreak) {
  struct Row {
    std::string in, line;
  } rows[] = {
      {"a\r\nb", "a  b"},
      {"a\x0b"
       "b\x0c"
       "c",
       "a b c"},
      {"a\xc2\x85"
       "b",
       "a b"},
      {"a\xe2\x80\xa8"
       "b\xe2\x80\xa9"
       "c",
       "a b c"},
      {"one\ntwo\nthree", "one two three"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(GmailPlugin::buildRawMessage(r.in, r.in, "x\ny"),
              "To: " + r.line + "\r\nSubject: " + r.line +
                  "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\nx\ny");
}

TEST_F(IntegrationDraftsTest, NoDraftWithoutConnectionOrToken) {
  GmailPlugin gmail(environment());
  EXPECT_EQ(gmail.connectionState(), disconnectedState);
  EXPECT_EQ(failureText(draft(gmail)), "Integration is not connected. Please connect first.");
  storeTokens("gmail", std::nullopt);
  GmailPlugin connected(environment());
  keychain.remove(IntegrationCredentials::account("gmail_access_token"));
  EXPECT_EQ(failureText(draft(connected)), "Invalid credentials. Please reconnect.");
  EXPECT_EQ(mail.count(), 0u);

  // A mail server that cannot be reached: the transport's own error.
  auto e = environment();
  e.gmailAPIBase = "http://127.0.0.1:1/gmail/v1";
  storeTokens("gmail", std::nullopt);
  GmailPlugin unreachable(e);
  auto r = draft(unreachable);
  EXPECT_TRUE(r.failedWith<TransportError>());

  // Disconnecting with nothing stored still ends disconnected.
  keychain.remove(IntegrationCredentials::account("gmail_access_token"));
  auto done = await<std::monostate>([&](auto d) { unreachable.disconnect(d); });
  EXPECT_TRUE(done.ok());
  EXPECT_EQ(unreachable.connectionState(), disconnectedState);
}

TEST_F(IntegrationDraftsTest, OutlookAnswersByStatusAlone) {
  struct Row {
    const char* name;
    std::vector<Reply> replies;
    std::string outcome;
    size_t requests;
  } rows[] = {
      {"ok", {{201, R"({"id":"m-1"})"}}, "(succeeded)", 1},
      {"403 empty", {{403, ""}}, outlookReconnect, 1},
      {"400 scope", {{400, "scope missing"}}, "API error: Outlook API error: scope missing", 1},
      {"401 twice", {{401, "a"}, {401, "b"}}, "API error: Outlook API error: b", 2},
      {"not UTF-8", {{500, "\xc3"}}, "API error: Outlook API error: Unknown error", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    storeTokens("outlook_email", std::string("refresh-seed"));
    OutlookEmailPlugin outlook(environment());
    mail.replyInTurn(row.replies);
    const size_t before = mail.count();
    auto r = draft(outlook);
    EXPECT_EQ(failureText(r), row.outcome);
    if (r.ok())
      EXPECT_EQ(r.value(), (DraftResult{true, "Draft saved in Outlook", "m-1"}));
    EXPECT_EQ(mail.count() - before, row.requests);
  }
  // The refresh named the three scopes in order, with the mail client.
  auto refresh = provider->tokenRequests().back();
  EXPECT_EQ(refresh["grant_type"], "refresh_token");
  EXPECT_EQ(refresh["scope"], "Mail.ReadWrite Mail.Send offline_access");
  EXPECT_EQ(refresh["client_id"], test::microsoftClient);
}

TEST_F(IntegrationDraftsTest, OutlookSendsTheGraphMessage) {
  storeTokens("outlook_email", std::nullopt);
  OutlookEmailPlugin outlook(environment());
  mail.replyAlways({201, "{}"});
  ASSERT_TRUE(draft(outlook, "", "Q3\nplan", "<b>Hi</b>\nSam").ok());
  auto sent = mail.requests().at(0);
  EXPECT_EQ(sent.target, "/v1.0/me/messages");
  EXPECT_EQ(sent.header("authorization"), "Bearer access-old");
  EXPECT_EQ(sent.header("content-type"), "application/json");
  EXPECT_EQ(nlohmann::json::parse(sent.body), nlohmann::json::parse(R"({
    "subject": "Q3\nplan",
    "body": {"contentType": "text", "content": "<b>Hi</b>\nSam"},
    "toRecipients": [{"emailAddress": {"address": ""}}]})"));
}

TEST_F(IntegrationDraftsTest, GmailConnectsThroughTheBrowserThenWritesADraft) {
  GmailPlugin gmail(environment());
  std::vector<IntegrationConnectionState> seen;
  gmail.connectionStateChanged.connect([&] { seen.push_back(gmail.connectionState()); });
  auto connected = await<std::monostate>([&](auto done) { gmail.connect(done); });
  ASSERT_TRUE(connected.ok()) << text(connected.error()) << server->output();
  EXPECT_EQ(seen, (std::vector{IntegrationConnectionState::connecting, connectedState}));
  auto access = keychain.read(IntegrationCredentials::account("gmail_access_token"));
  ASSERT_TRUE(access);
  EXPECT_TRUE(keychain.read(IntegrationCredentials::account("gmail_refresh_token")));
  EXPECT_EQ(provider->tokenRequests().back()["scope"],
            "https://www.googleapis.com/auth/gmail.compose "
            "https://www.googleapis.com/auth/userinfo.email");
  // The calendar plugin shares the client but not the tokens.
  EXPECT_FALSE(keychain.read(IntegrationCredentials::account("google_calendar_access_token")));

  mail.replyAlways({200, R"({"id":"r-9"})"});
  auto r = draft(gmail);
  ASSERT_TRUE(r.ok()) << failureText(r);
  EXPECT_EQ(r.value().draftId, "r-9");
  EXPECT_EQ(mail.requests().at(0).header("authorization"), "Bearer " + *access);

  // A cancelled sign-in leaves the plugin disconnected with the flow's own error.
  browser.follows = false;
  auto e = environment();
  GmailPlugin again(e);
  std::optional<Outcome<std::monostate>> cancelled;
  again.connect([&](Outcome<std::monostate> o) { cancelled = o; });
  clock.advance(std::chrono::minutes(10));
  ASSERT_TRUE(pumpUntil([&] { return cancelled.has_value(); }));
  EXPECT_EQ(text(cancelled->error()), "Operation was cancelled.");
  EXPECT_EQ(again.connectionState(), disconnectedState);

  // A failure of the exchange itself is a network error and leaves the plugin in `error`.
  browser.follows = true;
  e.microsoftMailClientId = "someone-else";
  OutlookEmailPlugin stranger(e);
  auto refused = await<std::monostate>([&](auto done) { stranger.connect(done); });
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(text(refused.error()),
            "Network error: The Microsoft integration is not configured on this server");
  EXPECT_EQ(stranger.connectionState(), IntegrationConnectionState::error);
}

} // namespace orv
