/*
 * Checks APIClient from the call down to the bytes on the wire and back up to the error a caller
 * sees. One table drives requests and compares what the server recorded; another feeds in statuses
 * and bodies and compares error kind, text, log lines and prompts. The remaining tests cover the
 * order of failures before sending, time-outs, cancellation, TLS, threading and release of the
 * client. Where a test uses await, it blocks until the completion has run, so the checks after it
 * see a finished call.
 */
#include "APIClientSupport.h"

#include "app/backend/ActionsResponse.h"
#include "app/backend/AuthResponse.h"
#include "app/backend/BulkDeleteRequest.h"
#include "app/backend/CreateNoteRequest.h"
#include "app/backend/DictionaryRequest.h"
#include "app/backend/DictionaryResponse.h"
#include "app/backend/Empty.h"
#include "app/backend/EnhanceRequest.h"
#include "app/backend/EnhancementResponse.h"
#include "app/backend/ExchangeRequest.h"
#include "app/backend/ExtractActionsRequest.h"
#include "app/backend/ForgotRequest.h"
#include "app/backend/GoogleRequest.h"
#include "app/backend/LoginRequest.h"
#include "app/backend/MessageResponse.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/NotesService.h"
#include "app/backend/NotifPrefs.h"
#include "app/backend/OnboardingRequest.h"
#include "app/backend/OnboardingResponse.h"
#include "app/backend/ProfileImageResponse.h"
#include "app/backend/RefreshRequest.h"
#include "app/backend/SignupRequest.h"
#include "app/backend/TokenResponse.h"
#include "app/backend/UpdateNoteRequest.h"
#include "app/backend/UserResponse.h"
#include "app/backend/VerifyRequest.h"
#include "base/ManualClock.h"
#include "platform/http/TransportError.h"

#include <cmath>

using namespace orv;
using namespace orv::test;
using nlohmann::json;

namespace {
using Done = std::function<void(Outcome<std::monostate>)>;
// Narrows a typed completion to success or failure, so calls with different reply types fit one
// table; the error is passed on unchanged and errorOf can still tell its type.
template <class T> APIClient::Completion<T> drop(Done done) {
  return [done](Outcome<T> r) {
    done(r.ok() ? Outcome<std::monostate>::success({})
                : Outcome<std::monostate>::failure(r.error()));
  };
}

// Any JSON object: for rows where only the request on the wire matters.
struct AnyReply {
  static constexpr std::string_view jsonTypeName = "AnyReply";
  static AnyReply decode(const JsonReader&) { return {}; }
  void encode(JsonWriter&) const {}
};

// A body that cannot be encoded.
struct NotFinite {
  // JSON has no way to write NaN, so put() has no valid text to produce for this value.
  double value = NAN;
  static constexpr std::string_view jsonTypeName = "NotFinite";
  static NotFinite decode(const JsonReader&) { return {}; }
  void encode(JsonWriter& w) const { w.put("value", value); }
};

// Path part of server.base(): a call for /api/notes must arrive as
// /functions/v1/orvindle-api/api/notes.
const std::string apiRoot = "/functions/v1/orvindle-api";

// A completion may release the client that called it.
void expectACompletionMayReleaseItsClient(std::unique_ptr<APIClient> selfReleasing) {
  std::promise<void> released;
  // Both callers leave their server stalling, so the completion comes from the 0.5 second
  // time-out, well inside the 5 seconds waited below.
  selfReleasing->get<NotesResponse>(
      "/api/notes",
      [&](Outcome<NotesResponse>) {
        // Destroys the client while its own completion is still on the stack; a destructor that
        // waited for this completion would never return and the promise would stay unset.
        selfReleasing.reset();
        released.set_value();
      },
      true, 0.5);
  EXPECT_EQ(released.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}
} // namespace

// Every call the client and its senders build, as the server receives it.
TEST_F(BackendTest, RequestsReachTheServerAsBuilt) {
  // A call to start and what the server must then have recorded. start has to pass its completion
  // on to the call, since the loop waits for it before looking at the server.
  struct Row {
    std::string name;
    std::function<void(APIClient&, Done)> start;
    std::string method, target;
    std::optional<json> body; // nullopt: no body and no Content-Type
    double timeout = 60;
    bool token = true;
  };
  // Only the fields set here may show up in the body: the expected JSON for the update holds title
  // and timezone and nothing else.
  UpdateNoteRequest update;
  update.title = "Groceries";
  update.timezone = "Europe/Paris";
  CreateNoteRequest create;
  create.transcript = "buy milk";
  create.platform = "macos";
  create.timezone = "Europe/Paris";
  // Senders that build their own request use the same recipe, then perform.
  auto own = [](std::string method, std::string path, bool auth, std::optional<std::string> body) {
    // Captures by copy, because the row runs long after the arguments of own are gone.
    return [=](APIClient& c, Done d) {
      c.perform<AnyReply>(c.makeRequest(method, path, auth, body), {}, drop<AnyReply>(d));
    };
  };

  EnhanceRequest tidy{"um hello", "email", "everyday", "P", "W", "Ada", "Orvindle,Ada", true};
  // The four empty fields must be left out of the body, not sent as null; the expected JSON has
  // four keys against the eight of the full request above.
  EnhanceRequest calendar{"lunch friday", "note", "everyday", "events", {}, {}, {}, {}};
  OnboardingRequest onboarding;
  onboarding.name = "Ada";
  ExchangeRequest exchange;
  exchange.code = "c";
  exchange.redirectUri = "r";
  exchange.clientId = "id";
  RefreshRequest refresh;
  refresh.refreshToken = "rt";
  auto ownBody = [](auto path, bool auth, auto body) {
    return [=](APIClient& c, Done d) {
      using Reply = AnyReply;
      c.perform<Reply>(c.makeRequest("POST", path, auth, *encodeJson(body).text), {},
                       drop<Reply>(d));
    };
  };
  // Columns after the call are method, target, body, time-out and token. The last two default to
  // 60 seconds and true, so a row spells them out only to differ or to reach the token column.
  std::vector<Row> rows = {
      {"notes",
       [](APIClient& c, Done d) { c.get<NotesResponse>("/api/notes", drop<NotesResponse>(d)); },
       "GET", "/api/notes", std::nullopt},
      {"notes with a time-out",
       [](APIClient& c, Done d) {
         c.get<NotesResponse>("/api/notes", drop<NotesResponse>(d), true, 20);
       },
       "GET", "/api/notes", std::nullopt, 20},
      {"me",
       [](APIClient& c, Done d) { c.get<UserResponse>("/api/auth/me", drop<UserResponse>(d)); },
       "GET", "/api/auth/me", std::nullopt},
      {"profile image",
       [](APIClient& c, Done d) {
         c.get<ProfileImageResponse>("/api/user/profile-image", drop<ProfileImageResponse>(d));
       },
       "GET", "/api/user/profile-image", std::nullopt},
      {"dictionary",
       [](APIClient& c, Done d) {
         c.get<DictionaryResponse>("/api/user/dictionary", drop<DictionaryResponse>(d));
       },
       "GET", "/api/user/dictionary", std::nullopt},
      {"open actions of a note",
       [](APIClient& c, Done d) {
         // The query is part of the path given and must reach the server as written, with ? and &
         // unescaped.
         c.get<ActionsResponse>("/api/actions?status=open&noteId=42", drop<ActionsResponse>(d));
       },
       "GET", "/api/actions?status=open&noteId=42", std::nullopt},
      {"extract actions",
       [](APIClient& c, Done d) {
         c.post<ActionsResponse>("/api/notes/42/actions/extract",
                                 ExtractActionsRequest{"Europe/Paris"}, drop<ActionsResponse>(d));
       },
       "POST", "/api/notes/42/actions/extract", json{{"timezone", "Europe/Paris"}}},
      {"enhance a take",
       [&](APIClient& c, Done d) {
         c.post<EnhancementResponse>("/api/enhance", tidy, drop<EnhancementResponse>(d));
       },
       "POST", "/api/enhance",
       json{{"text", "um hello"},
            {"pocket_type", "email"},
            {"industry", "everyday"},
            {"custom_prompt", "P"},
            {"writing_style", "W"},
            {"user_name", "Ada"},
            {"custom_dictionary", "Orvindle,Ada"},
            {"cleanup_only", true}}},
      {"calendar extraction",
       [&](APIClient& c, Done d) {
         c.post<EnhancementResponse>("/api/enhance", calendar, drop<EnhancementResponse>(d));
       },
       "POST", "/api/enhance",
       json{{"text", "lunch friday"},
            {"pocket_type", "note"},
            {"industry", "everyday"},
            {"custom_prompt", "events"}}},
      {"notification preferences",
       [](APIClient& c, Done d) {
         // Pins the defaults as well as the names: a fresh NotifPrefs has everything on but
         // crmUpdates.
         c.post<Empty>("/api/notifications", NotifPrefs{}, drop<Empty>(d));
       },
       "POST", "/api/notifications",
       json{{"weeklyDigest", true},
            {"voiceLetter", true},
            {"weeklyTip", true},
            {"softwareUpdates", true},
            {"crmUpdates", false}}},
      {"dictionary words",
       [](APIClient& c, Done d) {
         c.put<DictionaryResponse>("/api/user/dictionary", DictionaryRequest{{"Orvindle", "Ada"}},
                                   drop<DictionaryResponse>(d));
       },
       "PUT", "/api/user/dictionary", json{{"words", {"Orvindle", "Ada"}}}},
      {"bulk delete",
       [](APIClient& c, Done d) {
         // Ids go out in the given order with the repeat kept. The service is a temporary that is
         // gone once this statement ends, so the running call must not depend on it.
         NotesService(c).bulkDeleteNotes({3, 1, 3}, drop<BulkDeleteResponse>(d));
       },
       "POST", "/api/notes/bulk-delete", json{{"note_ids", {3, 1, 3}}}},
      {"bulk delete of nothing",
       [](APIClient& c, Done d) {
         // An empty list is still sent, as an empty array, and not answered locally.
         NotesService(c).bulkDeleteNotes({}, drop<BulkDeleteResponse>(d));
       },
       "POST", "/api/notes/bulk-delete", json{{"note_ids", json::array()}}},
      {"post with a time-out",
       [](APIClient& c, Done d) {
         c.post<AnyReply>("/api/notes/bulk-delete", BulkDeleteRequest{{7}}, drop<AnyReply>(d), true,
                          20);
       },
       "POST", "/api/notes/bulk-delete", json{{"note_ids", {7}}}, 20},
      {"update note",
       [&](APIClient& c, Done d) { c.put<AnyReply>("/api/notes/42", update, drop<AnyReply>(d)); },
       "PUT", "/api/notes/42", json{{"title", "Groceries"}, {"timezone", "Europe/Paris"}}},
      {"delete note", [](APIClient& c, Done d) { NotesService(c).deleteNote(42, d); }, "DELETE",
       "/api/notes/42", std::nullopt},
      {"delete a negative id", [](APIClient& c, Done d) { NotesService(c).deleteNote(-5, d); },
       "DELETE", "/api/notes/-5", std::nullopt},
      {"create note",
       [&](APIClient& c, Done d) {
         c.perform<AnyReply>(c.makeRequest("POST", "/api/notes", true, *encodeJson(create).text),
                             {}, drop<AnyReply>(d));
       },
       "POST", "/api/notes",
       json{{"transcript", "buy milk"}, {"platform", "macos"}, {"timezone", "Europe/Paris"}}},
      {"sign up", ownBody("/api/auth/signup", false, SignupRequest{"a@b.c", "pw", "Ada", true}),
       "POST", "/api/auth/signup", toJson(SignupRequest{"a@b.c", "pw", "Ada", true}), 60, false},
      {"google", ownBody("/api/auth/google", false, GoogleRequest{"c", "v", "r"}), "POST",
       "/api/auth/google", toJson(GoogleRequest{"c", "v", "r"}), 60, false},
      {"forgot password", ownBody("/api/auth/forgot-password", false, ForgotRequest{"a@b.c"}),
       "POST", "/api/auth/forgot-password", json{{"email", "a@b.c"}}, 60, false},
      {"verify e-mail", ownBody("/api/auth/verify-email", true, VerifyRequest{"123456"}), "POST",
       "/api/auth/verify-email", json{{"code", "123456"}}},
      {"onboarding", ownBody("/api/onboarding", true, onboarding), "POST", "/api/onboarding",
       toJson(onboarding)},
      {"token exchange", ownBody("/api/integrations/google/token", true, exchange), "POST",
       "/api/integrations/google/token", toJson(exchange)},
      {"token refresh", ownBody("/api/integrations/microsoft/refresh", true, refresh), "POST",
       "/api/integrations/microsoft/refresh", toJson(refresh)},
      {"log in", own("POST", "/api/auth/login", false, R"({"email":"a@b.c","password":"pw"})"),
       "POST", "/api/auth/login", json{{"email", "a@b.c"}, {"password", "pw"}}, 60, false},
      {"log out", own("POST", "/api/auth/logout", true, std::nullopt), "POST", "/api/auth/logout",
       std::nullopt},
      {"resend verification", own("POST", "/api/auth/resend-verification", true, std::nullopt),
       "POST", "/api/auth/resend-verification", std::nullopt},
      {"delete account", own("POST", "/api/auth/delete-account", true, std::nullopt), "POST",
       "/api/auth/delete-account", std::nullopt},
      {"plain post",
       [](APIClient& c, Done d) {
         c.sendBackendPost("/api/auth/resend-verification", true, drop<MessageResponse>(d));
       },
       "POST", "/api/auth/resend-verification", std::nullopt},
      // No token goes out unless asked for, even with one stored.
      {"plain post without the token",
       [](APIClient& c, Done d) {
         c.sendBackendPost("/api/auth/logout", false, drop<MessageResponse>(d));
       },
       "POST", "/api/auth/logout", std::nullopt, 60, false},
  };

  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The server's list and the sent list keep growing over the rows, so each row is judged by the
    // difference from these counts.
    size_t before = server.count();
    size_t sentBefore = sentRequests().size();
    // The outcome is ignored: only the recorded request matters here, and a reply that does not
    // decode still ends the call.
    await<std::monostate>([&](Done d) { row.start(*client, d); });
    // Exactly one request per call, so a silent second try would fail here; it also guarantees
    // that back() below is this row's request.
    ASSERT_EQ(server.count(), before + 1);
    auto got = server.requests().back();
    EXPECT_EQ(got.method, row.method);
    EXPECT_EQ(got.target, apiRoot + row.target);
    EXPECT_EQ(got.header("accept"), "application/json");
    if (row.token)
      EXPECT_EQ(got.header("authorization"), "Bearer tok-123");
    else
      EXPECT_FALSE(got.has("authorization"));
    if (row.body) {
      EXPECT_EQ(got.header("content-type"), "application/json");
      // Compared as parsed JSON, so the order of keys and the spacing do not matter.
      EXPECT_EQ(json::parse(got.body), *row.body);
    } else {
      EXPECT_FALSE(got.has("content-type"));
      EXPECT_EQ(got.body, "");
    }
    // The time-out does not appear on the wire, so it is read from the request that willSend
    // recorded.
    auto built = sentRequests();
    ASSERT_EQ(built.size(), sentBefore + 1);
    EXPECT_EQ(built.back().timeout, row.timeout);
  }
}

TEST_F(BackendTest, WithoutATokenNothingIsSent) {
  // Takes away the token that SetUp stored; the client was built earlier and must still notice, so
  // it cannot keep a copy from its construction.
  store.erase(SecretLocation::standard, keychain.service(), KeychainManager::tokenKey);
  std::vector<std::function<void(Done)>> calls = {
      [&](Done d) { client->get<NotesResponse>("/api/notes", drop<NotesResponse>(d)); },
      [&](Done d) {
        client->post<AnyReply>("/api/notes/bulk-delete", BulkDeleteRequest{}, drop<AnyReply>(d));
      },
      [&](Done d) {
        client->put<AnyReply>("/api/notes/1", UpdateNoteRequest{}, drop<AnyReply>(d));
      },
      [&](Done d) { client->remove<AnyReply>("/api/notes/1", drop<AnyReply>(d)); },
      [&](Done d) { NotesService(*client).deleteNote(1, d); },
      [&](Done d) {
        client->sendBackendPost("/api/auth/resend-verification", true, drop<MessageResponse>(d));
      },
  };
  for (auto& call : calls) {
    auto r = await<std::monostate>(call);
    auto* e = errorOf<NetworkError>(r);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, NetworkError::Kind::unauthorized);
    EXPECT_EQ(APIClient::describe(r.error()), "Please log in to continue");
  }
  EXPECT_EQ(server.count(), 0u);
  // makeRequest reports the missing token by throwing at once, unlike the calls above, which hand
  // the error to their completion.
  EXPECT_THROW(client->makeRequest("POST", "/api/auth/logout", true), NetworkError);
}

TEST_F(BackendTest, BadPathFailsBeforeTheTokenIsLookedFor) {
  // With no token stored, looking for one first would give unauthorized, so invalidURL proves that
  // the path is checked earlier.
  store.erase(SecretLocation::standard, keychain.service(), KeychainManager::tokenKey);
  // A space, braces and a percent sign without two hex digits: none of them may stand in a URL
  // path as they are.
  for (std::string path : {"/api/notes/a b", "/api/notes/{id}", "/api/notes/%zz"}) {
    auto r = await<std::monostate>(
        [&](Done d) { client->get<NotesResponse>(path, drop<NotesResponse>(d)); });
    auto* e = errorOf<NetworkError>(r);
    ASSERT_TRUE(e) << path;
    EXPECT_EQ(e->kind, NetworkError::Kind::invalidURL) << "not unauthorized: " << path;
  }
  // Plain http is for this machine only.
  auto remote = makeClient("http://backend.example.com/functions/v1/orvindle-api");
  auto r = await<std::monostate>(
      [&](Done d) { remote->get<NotesResponse>("/api/notes", drop<NotesResponse>(d)); });
  auto* e = errorOf<NetworkError>(r);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, NetworkError::Kind::invalidURL);
  EXPECT_EQ(server.count(), 0u);
}

TEST_F(BackendTest, TokenLeftInTheLegacyPlaceIsMovedAndSent) {
  store.erase(SecretLocation::standard, keychain.service(), KeychainManager::tokenKey);
  store.saveLegacy(keychain.service(), KeychainManager::tokenKey, "old-tok");
  // The first call finds the token in the legacy place; the second must find it again after the
  // move.
  for (int i = 0; i < 2; ++i)
    await<std::monostate>(
        [&](Done d) { client->get<NotesResponse>("/api/notes", drop<NotesResponse>(d)); });
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].header("authorization"), "Bearer old-tok");
  EXPECT_EQ(seen[1].header("authorization"), "Bearer old-tok");
  EXPECT_EQ(keychain.read(KeychainManager::tokenKey), "old-tok");
  EXPECT_EQ(store.count(SecretLocation::dataProtection), 0u);
}

TEST_F(BackendTest, BodyThatCannotBeEncodedFailsWithTheEncodersError) {
  auto r = await<std::monostate>(
      [&](Done d) { client->post<AnyReply>("/api/x", NotFinite{}, drop<AnyReply>(d)); });
  // The encoder's error arrives as it is, not wrapped in a NetworkError, so a caller can tell a
  // bad body from a failed call.
  EXPECT_TRUE(errorOf<EncodeError>(r));
  EXPECT_FALSE(errorOf<NetworkError>(r));
  EXPECT_EQ(server.count(), 0u);
}

// Every status and body class, with the text a caller shows and whether the verification prompt
// was started.
TEST_F(BackendTest, RepliesMapToTheirCaseAndText) {
  using K = NetworkError::Kind;
  // The reply to send and what must come of it. The log entries and the text of a decodingError
  // are only beginnings, because the rest depends on the details of the decoding failure.
  struct Row {
    int status;
    std::string body;
    std::optional<K> kind; // nullopt: success
    std::string text;
    int prompts = 0;
    std::vector<std::string> log = {};
  };
  // Starts the prompt only with status 403 and the code in this exact case. Of the last four rows,
  // the one with 403 and this body expects 1 prompt; the lower-case code, 400 and 401 expect 0.
  const std::string verify = R"({"error":"Verify first","code":"EMAIL_VERIFICATION_REQUIRED"})";
  // A 2xx status is a success only if the body decodes, so an empty 204 fails. For 4xx the body
  // decides: error wins over message, an object with neither gives the unknown-error text, and a
  // body that does not fit gives clientError, or unauthorized for 401. For 5xx the body's text is
  // ignored, and 507 has a case of its own. What lies outside these ranges, such as 302, 399 and
  // 600, is unknown.
  std::vector<Row> rows = {
      {200, R"({"notes":[]})", std::nullopt, ""},
      {299, R"({"notes":[]})", std::nullopt, ""},
      {204,
       "",
       K::decodingError,
       "Failed to parse response: ",
       0,
       {"[Decode] Data corrupted at: "}},
      {200,
       "",
       K::decodingError,
       "Failed to parse response: ",
       0,
       {"[Decode] Data corrupted at: "}},
      {200,
       "<html>",
       K::decodingError,
       "Failed to parse response: ",
       0,
       {"[Decode] Data corrupted at: "}},
      {200,
       "null",
       K::decodingError,
       "Failed to parse response: ",
       0,
       {"[Decode] Null value for non-optional "}},
      {200,
       R"({"notes":"x"})",
       K::decodingError,
       "Failed to parse response: ",
       0,
       {"[Decode] Type mismatch: expected ", "[Decode] Debug: "}},
      {200,
       "{}",
       K::decodingError,
       "Failed to parse response: ",
       0,
       {"[Decode] Missing key 'notes' at: "}},
      {401, R"({"error":"Session expired"})", K::apiError, "Session expired"},
      {401, "", K::unauthorized, "Please log in to continue"},
      {401, "<html>nope</html>", K::unauthorized, "Please log in to continue"},
      {401, R"({"error":5})", K::unauthorized, "Please log in to continue"},
      {404, R"({"error":5})", K::clientError, "Request failed (Error 404)"},
      {404, "{}", K::apiError, "An unknown error occurred"},
      {400, R"({"error":"E","message":"M"})", K::apiError, "E"},
      {400, R"({"message":"M","error":null})", K::apiError, "M"},
      {422, "[]", K::clientError, "Request failed (Error 422)"},
      {499, R"("text")", K::clientError, "Request failed (Error 499)"},
      {500, R"({"error":"db"})", K::serverError,
       "Server error (Error 500). Please try again later."},
      {599, "", K::serverError, "Server error (Error 599). Please try again later."},
      {507, R"({"error":"The server is out of space, so nothing was saved. Try again later."})",
       K::serverFull,
       "The server could not save this: it is out of space. Please try again later."},
      {399, "{}", K::unknown, "Unknown error (Error 399)"},
      {302, "{}", K::unknown, "Unknown error (Error 302)"},
      {600, "{}", K::unknown, "Unknown error (Error 600)"},
      {403, verify, K::apiError, "Verify first", 1},
      {403, R"({"error":"Verify","code":"email_verification_required"})", K::apiError, "Verify"},
      {400, verify, K::apiError, "Verify first"},
      {401, verify, K::apiError, "Verify first"},
  };
  int prompts = 0;
  bool promptOnMain = true;
  client->setVerificationPrompt([&] {
    // Latches: a single prompt off the main queue keeps this false for the rest of the test.
    promptOnMain = promptOnMain && main.isCurrent();
    ++prompts;
  });
  captureLog();
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.status) + " " + row.body);
    server.replyAlways({row.status, row.body});
    int promptsBefore = prompts;
    auto r = await<NotesResponse>([&](auto d) { client->get<NotesResponse>("/api/notes", d); });
    // Lets work queued on main finish first, so a prompt posted there is counted and the plain int
    // is not read while main writes it.
    main.sync();
    EXPECT_EQ(prompts - promptsBefore, row.prompts);
    // Taking the log also empties it, so each row sees only its own lines, even when the row
    // before left the loop body early.
    auto log = takeLog();
    if (!row.kind) {
      EXPECT_TRUE(r.ok());
      EXPECT_TRUE(log.empty());
      continue;
    }
    auto* e = errorOf<NetworkError>(r);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind, *row.kind);
    if (row.kind == K::decodingError)
      EXPECT_EQ(e->description().rfind(row.text, 0), 0u) << e->description();
    else
      EXPECT_EQ(e->description(), row.text);
    ASSERT_EQ(log.size(), row.log.size());
    for (size_t i = 0; i < log.size(); ++i)
      EXPECT_EQ(log[i].rfind(row.log[i], 0), 0u) << log[i];
  }
  EXPECT_TRUE(promptOnMain);
}

TEST_F(BackendTest, MissingTopLevelKeyLeavesNothingAfterAt) {
  captureLog();
  server.replyAlways({200, "{}"});
  await<NotesResponse>([&](auto d) { client->get<NotesResponse>("/api/notes", d); });
  // Whole-line comparison: the key is missing from the outermost object, so the path after "at: "
  // is empty. The table above checks just the beginning and would not notice extra text there.
  EXPECT_EQ(takeLog(), (std::vector<std::string>{"[Decode] Missing key 'notes' at: "}));
}

TEST_F(BackendTest, OptionalReplyTakesNullAsSuccess) {
  server.replyAlways({200, "null"});
  // null stands for no value only because the reply type is optional; for NotesResponse the same
  // body is a decodingError in the table above.
  auto r = await<std::optional<OnboardingResponse>>([&](auto d) {
    client->perform<std::optional<OnboardingResponse>>(
        client->makeRequest("POST", "/api/onboarding", true, "{}"), {}, d);
  });
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r.value().has_value());
}

TEST_F(BackendTest, StalledServerEndsAtTheCallsTimeOutWithTheTransportError) {
  server.replyAlways({.stall = true});
  auto start = std::chrono::steady_clock::now();
  auto r =
      await<NotesResponse>([&](auto d) { client->get<NotesResponse>("/api/notes", d, true, 1.0); });
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto* e = errorOf<TransportError>(r);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code, TransportError::Code::timedOut);
  // Transport failures reach the caller as they are, without a NetworkError around them.
  EXPECT_FALSE(errorOf<NetworkError>(r));
  // The lower bound shows that the call really waited, with 0.1 seconds of slack; the upper one
  // shows that its own 1 second applied and not the default 60.
  EXPECT_GE(took, 0.9);
  EXPECT_LT(took, 5.0);
}

TEST_F(BackendTest, CancelledCallEndsWithTheTransportsCancellation) {
  server.replyAlways({.stall = true});
  Cancellable handle;
  auto r = await<NotesResponse>([&](auto d) {
    handle = client->get<NotesResponse>("/api/notes", d);
    // Cancelling only after the request has arrived makes this a running call. A failed ASSERT
    // leaves just the lambda, so cancel() is skipped and await gives up after its 20 seconds.
    ASSERT_TRUE(server.waitFor(1));
    handle.cancel();
  });
  auto* e = errorOf<TransportError>(r);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code, TransportError::Code::cancelled);

  expectACompletionMayReleaseItsClient(makeClient(server.base()));
}

TEST_F(BackendTest, WorksOverTlsWithACertificateMadeForTheTest) {
  std::string why;
  auto cert = TestCertificate::make(&why);
  ASSERT_TRUE(cert) << why;
  RecordingServer tls(cert->certFile, cert->keyFile);
  tls.replyAlways({200, R"({"notes":[]})"});
  // The server's certificate is passed as the CA file too, so the client can verify a certificate
  // that no system authority has signed.
  auto secure = makeClient(tls.base("https"), cert->certFile);
  auto r = await<NotesResponse>([&](auto d) { secure->get<NotesResponse>("/api/notes", d); });
  ASSERT_TRUE(r.ok()) << APIClient::describe(r.error());
  ASSERT_EQ(tls.count(), 1u);
  EXPECT_EQ(tls.requests()[0].header("authorization"), "Bearer tok-123");
}

// The caller's thread only posts: building (the secret-store read included) happens on the
// background executor.
TEST_F(BackendTest, CallsNeverRunOnTheCallersThread) {
  server.replyAlways({200, R"({"notes":[]})"});
  // Takes the place of the worker pool and runs nothing until runPending is called, so the test
  // decides when background work happens.
  ManualClock background;
  APIClient::Configuration c;
  c.baseURL = server.base();
  APIClient manual(c, keychain, background, main);
  std::promise<Outcome<NotesResponse>> promise;
  auto future = promise.get_future();
  manual.get<NotesResponse>("/api/notes",
                            [&](Outcome<NotesResponse> r) { promise.set_value(std::move(r)); });
  EXPECT_EQ(server.count(), 0u);
  EXPECT_EQ(background.runPending(), 1); // the building step
  // Each round waits up to 5 ms for the reply and then runs what was queued, so the loop gives up
  // after 2000 rounds, or about 10 seconds.
  for (int i = 0;
       i < 2000 && future.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready; ++i)
    background.runPending(); // the reply is handed back through the same executor
  // Checked before get(), which would block forever if the reply never came.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  auto r = future.get();
  EXPECT_TRUE(r.ok()) << APIClient::describe(r.error());
}

TEST_F(BackendTest, EmptyReplyTakesAnyWellFormedBody) {
  // Empty accepts an object, null, an array and a string alike, as long as the body parses as
  // JSON.
  for (std::string body : {"{}", "null", "[1,2]", "\"ok\""}) {
    server.replyAlways({200, body});
    auto r =
        await<Empty>([&](auto d) { client->post<Empty>("/api/notifications", NotifPrefs{}, d); });
    EXPECT_TRUE(r.ok()) << body;
  }
  // No body at all is not JSON, so even a 204 is a decodingError for Empty.
  server.replyAlways({204, ""});
  auto r =
      await<Empty>([&](auto d) { client->post<Empty>("/api/notifications", NotifPrefs{}, d); });
  auto* e = errorOf<NetworkError>(r);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, NetworkError::Kind::decodingError);
}

namespace {
// A record whose own reading code refuses the value.
struct Refusing {
  static constexpr std::string_view jsonTypeName = "Refusing";
  // fail() has to leave by throwing: there is no return statement after it.
  static Refusing decode(const JsonReader& object) { object.fail("not a usable reply"); }
  void encode(JsonWriter&) const {}
};
} // namespace

TEST_F(BackendTest, RecordsOwnRefusalPrintsDecodingErrorLine) {
  server.replyAlways({200, "{}"});
  captureLog();
  ::testing::internal::CaptureStdout();
  // The message has to be printed before the completion runs, since the capture stops soon after
  // await returns.
  auto r = await<Refusing>([&](auto d) { client->get<Refusing>("/api/notes", d); });
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "Decoding error: not a usable reply\n");
  // This refusal goes to standard output alone; the [Decode] lines of other failures go to the
  // log.
  EXPECT_TRUE(takeLog().empty());
  auto* e = errorOf<NetworkError>(r);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->description(), "Failed to parse response: not a usable reply");
}

TEST_F(BackendTest, DestroyingTheClientEndsItsRunningCalls) {
  server.replyAlways({.stall = true});
  auto doomed = makeClient(server.base());
  std::promise<Outcome<NotesResponse>> promise;
  auto future = promise.get_future();
  doomed->get<NotesResponse>("/api/notes",
                             [&](Outcome<NotesResponse> r) { promise.set_value(std::move(r)); });
  // Makes sure a call is open when the client goes; otherwise the destructor might find it not yet
  // started.
  ASSERT_TRUE(server.waitFor(1));
  doomed.reset(); // returns once the call is being handed back
  // 5 seconds is far below the default time-out of 60, so a completion by then comes from the
  // destruction.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  auto r = future.get();
  auto* e = errorOf<TransportError>(r);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->code, TransportError::Code::cancelled);

  expectACompletionMayReleaseItsClient(makeClient(server.base()));
}
