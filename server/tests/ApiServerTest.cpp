/*
 * Tests the HTTP API end to end against a server that the fixture runs on a local port. Most tests
 * sign up for a token, send requests with post(), get(), put() and del(), read replies through
 * parsed(), and often list the notes afterwards to show what was or was not stored. Where the
 * exact bytes matter, as with missing lengths, chunked bodies and refusals on headers alone,
 * head() builds the request text and a RawConnection sends it. Deadlines are reached by moving the
 * fixture's clock. The last tests cover the assist endpoints without a model and pin down their
 * fallback answers.
 */
#include "server/AssistEndpoints.h"
#include "server/tests/RawConnection.h"
#include "server/tests/ServerFixture.h"

namespace orv {
namespace {

using nlohmann::json;

class ApiServerTest : public test::ServerFixture {
protected:
  // A request line and headers exactly as given; `extra` holds whole header lines.
  static std::string head(const std::string& method, const std::string& p, const std::string& token,
                          const std::string& extra = "") {
    // path() puts the server's prefix in front of p. An empty token leaves out the Authorization
    // line altogether. The final "\r\n" is the blank line that ends the headers, so each line in
    // `extra` must bring its own line ending.
    return method + " " + path(p) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (token.empty() ? "" : "Authorization: Bearer " + token + "\r\n") + extra + "\r\n";
  }
  // Opens another session for an account that already exists with the password "Passw0rd". A
  // refused log-in has no token, and converting the missing value to a string throws.
  std::string login(const std::string& email) {
    return parsed(post("/api/auth/login",
                       json({{"email", email}, {"password", "Passw0rd"}}).dump()))["token"];
  }
};

TEST_F(ApiServerTest, MissingUnknownOrRevokedTokensGetA401WithAnEmptyBody) {
  std::string token = signup("ann@example.com");
  auto logout = post("/api/auth/logout", "", token);
  ASSERT_EQ(logout->status, 200);
  EXPECT_EQ(parsed(logout)["message"], "Logged out");

  // No header, an unknown token, another scheme and a revoked token: each is tried on three
  // endpoints, and the answers must not differ.
  std::vector<httplib::Headers> headers = {
      {},
      {{"Authorization", "Bearer not-a-token"}},
      {{"Authorization", "Basic abc"}},
      {{"Authorization", "Bearer " + token}}, // revoked by the log-out
  };
  for (const auto& h : headers)
    for (const char* p : {"/api/notes", "/api/auth/me", "/api/user/dictionary"}) {
      auto r = copy(client->Get(path(p), h));
      EXPECT_EQ(r->status, 401) << p;
      EXPECT_EQ(r->body, "") << p;
      // A 401 carries no JSON error, unlike the other refusals, so a client has to go by the
      // status alone.
      EXPECT_FALSE(r->has_header("Content-Type")) << p;
    }
  // The first log-out ended the session, so a second one with the same token is refused like any
  // other call.
  auto r = post("/api/auth/logout", "", token);
  EXPECT_EQ(r->status, 401);
  EXPECT_EQ(r->body, "");
}

TEST_F(ApiServerTest, SignupLoginAndMe) {
  auto r = post(
      "/api/auth/signup",
      R"({"email":" Ann@Example.com","password":"Passw0rd","name":"Ann","accepted_terms":true})");
  ASSERT_EQ(r->status, 201) << r->body;
  auto body = parsed(r);
  EXPECT_EQ(body["user"]["email"], "ann@example.com");
  EXPECT_EQ(body["user"]["name"], "Ann");
  EXPECT_EQ(body["user"]["email_verified"], false);
  // The deadline is sent only while the address is unverified; the overdue test checks that it is
  // gone after verification.
  EXPECT_TRUE(body["user"].contains("email_verification_deadline"));
  EXPECT_FALSE(body["user"].contains("password_hash"));

  auto login = post("/api/auth/login", R"({"email":"ANN@example.com","password":"Passw0rd"})");
  ASSERT_EQ(login->status, 200);
  std::string token = parsed(login)["token"];
  // Sign-up and log-in each open a session of their own, so the tokens differ although the user is
  // the same.
  EXPECT_NE(token, body["token"]);

  auto me = get("/api/auth/me", token);
  ASSERT_EQ(me->status, 200);
  EXPECT_EQ(parsed(me)["authenticated"], true);
  EXPECT_EQ(parsed(me)["user"]["id"], body["user"]["id"]);

  // The expected texts are exact, so rewording an error means changing it here too. A wrong
  // password and an unknown address share one status and one text.
  struct Case {
    std::string path, body;
    int status;
    std::string error;
  } refusals[] = {
      {"/api/auth/signup",
       R"({"email":"ann@example.com","password":"Passw0rd","accepted_terms":true})", 409,
       "An account with this email already exists"},
      {"/api/auth/signup",
       R"({"email":"bob@example.com","password":"short","accepted_terms":true})", 400,
       "Password must be at least 8 characters and include an uppercase letter, a lowercase "
       "letter, and a number"},
      {"/api/auth/login", R"({"email":"ann@example.com","password":"Wrong0ne"})", 401,
       "Invalid email or password"},
      {"/api/auth/login", R"({"email":"nobody@example.com","password":"Passw0rd"})", 401,
       "Invalid email or password"},
      {"/api/auth/google", R"({"code":"c","code_verifier":"v","redirect_uri":"orvindle://x"})", 400,
       "Google sign-in is not configured on this server. Please sign in with your email and "
       "password."},
  };
  for (const auto& c : refusals) {
    auto reply = post(c.path, c.body);
    EXPECT_EQ(reply->status, c.status) << c.path;
    // Compares the whole body, so a refusal that carried any field besides "error" would fail.
    EXPECT_EQ(parsed(reply), json({{"error", c.error}})) << c.path;
  }
}

TEST_F(ApiServerTest, ForgotPasswordSaysTheSameWhetherOrNotTheAccountExists) {
  signup("ann@example.com");
  auto known = post("/api/auth/forgot-password", R"({"email":"ann@example.com"})");
  auto unknown = post("/api/auth/forgot-password", R"({"email":"who@example.com"})");
  EXPECT_EQ(known->status, 200);
  // The two bodies are compared with each other and not with a fixed text, so the wording may
  // change as long as it does not depend on the account.
  EXPECT_EQ(known->body, unknown->body);
}

TEST_F(ApiServerTest, OverdueVerificationBlocksAllButTheAccountEndpoints) {
  std::string token = signup("ann@example.com");
  createNote(token, "before the deadline");
  // Relies on the verification window being no longer than seven days; a longer window in the
  // policy would leave the account not yet overdue.
  clock.setWallNow(clock.wallNow() + std::chrono::hours(24 * 7));

  // The token is still good, so the answer is 403 and not 401, and the "code" field lets a client
  // tell this case from other refusals. Reading, writing and enhancing are all blocked alike.
  for (const auto& r : std::vector<Reply>{
           get("/api/notes", token), get("/api/user/dictionary", token),
           post("/api/notes", R"({"transcript":"x"})", token),
           post("/api/enhance", R"({"text":"x","pocket_type":"note","industry":"everyday"})",
                token)}) {
    EXPECT_EQ(r->status, 403);
    EXPECT_EQ(parsed(r)["code"], "EMAIL_VERIFICATION_REQUIRED");
    EXPECT_TRUE(parsed(r)["error"].is_string());
  }
  EXPECT_EQ(get("/api/auth/me", token)->status, 200);
  ASSERT_EQ(post("/api/auth/resend-verification", "", token)->status, 200);
  // One wrong code must not spoil the resent one, which is used right after it.
  auto wrong = post("/api/auth/verify-email", R"({"code":"abcdef"})", token);
  EXPECT_EQ(wrong->status, 400);
  auto verified =
      post("/api/auth/verify-email", json({{"code", lastVerificationCode()}}).dump(), token);
  ASSERT_EQ(verified->status, 200) << verified->body;
  EXPECT_EQ(parsed(verified)["user"]["email_verified"], true);
  EXPECT_FALSE(parsed(verified)["user"].contains("email_verification_deadline"));
  // The block only hid the note made before the deadline: the same token reads it again once the
  // address is verified.
  auto notes = get("/api/notes", token);
  ASSERT_EQ(notes->status, 200);
  EXPECT_EQ(parsed(notes)["notes"].size(), 1u);
}

TEST_F(ApiServerTest, LogoutAndAccountDeletionStayOpenWhileVerificationIsOverdue) {
  // Two sessions are needed because logging out uses up the first; the second one then deletes the
  // account.
  std::string first = signup("ann@example.com");
  std::string second = parsed(
      post("/api/auth/login", R"({"email":"ann@example.com","password":"Passw0rd"})"))["token"];
  clock.setWallNow(clock.wallNow() + std::chrono::hours(24 * 8));
  EXPECT_EQ(post("/api/auth/logout", "", first)->status, 200);
  auto deleted = post("/api/auth/delete-account", "", second);
  EXPECT_EQ(deleted->status, 200);
  // Deleting the account ends the session that asked for it, and a log-in afterwards is refused
  // with the same 401 that an unknown address gets.
  EXPECT_EQ(get("/api/auth/me", second)->status, 401);
  EXPECT_EQ(post("/api/auth/login", R"({"email":"ann@example.com","password":"Passw0rd"})")->status,
            401);
}

TEST_F(ApiServerTest, NotesLifecycle) {
  std::string token = signup("ann@example.com");
  auto created = post(
      "/api/notes",
      R"({"transcript":"Buy milk\nand eggs","enhanced_text":"Buy milk and eggs.","workflow_type":"list","duration_seconds":3,"platform":"macos","timezone":"Europe/Berlin"})",
      token);
  ASSERT_EQ(created->status, 201) << created->body;
  auto note = parsed(created)["note"];
  // No title was sent, so it is taken from the enhanced text and not from the transcript, which
  // has a line break after "milk".
  EXPECT_EQ(note["title"], "Buy milk and eggs.");
  EXPECT_EQ(note["workflow_type"], "list");
  // The request sends the integer 3. The JSON library compares integers and floating-point numbers
  // by value, so either form in the reply passes.
  EXPECT_EQ(note["duration_seconds"], 3.0);
  // The field is missing until the first change; the update below makes it appear.
  EXPECT_FALSE(note.contains("updated_at"));
  int64_t id = note["id"];

  // Only the title is sent. Fields left out of an update keep their values, which the transcript
  // check confirms.
  auto updated = put("/api/notes/" + std::to_string(id), R"({"title":"Shopping"})", token);
  ASSERT_EQ(updated->status, 200) << updated->body;
  EXPECT_EQ(parsed(updated)["note"]["title"], "Shopping");
  EXPECT_EQ(parsed(updated)["note"]["transcript"], "Buy milk\nand eggs");
  EXPECT_TRUE(parsed(updated)["note"].contains("updated_at"));

  int64_t second = createNote(token, "second");
  int64_t third = createNote(token, "third");
  auto list = parsed(get("/api/notes", token))["notes"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]["id"], third); // newest first

  auto removed = del("/api/notes/" + std::to_string(id), token);
  EXPECT_EQ(removed->status, 200);
  EXPECT_EQ(parsed(removed)["message"], "Note deleted");
  // `second` is listed twice, yet the count is 2: a repeated id is counted once and does not make
  // the request fail.
  auto bulk =
      post("/api/notes/bulk-delete", json({{"note_ids", {second, third, second}}}).dump(), token);
  ASSERT_EQ(bulk->status, 200);
  EXPECT_EQ(parsed(bulk)["deleted_count"], 2);
  EXPECT_TRUE(parsed(get("/api/notes", token))["notes"].empty());
}

// A client that sends a note again after a lost answer sends its key again: one note per key
// and user, the same one each time; other users' keys are their own.
TEST_F(ApiServerTest, ANoteSentAgainWithItsKeyIsMadeOnce) {
  std::string ann = signup("ann@example.com"), bob = signup("bob@example.com");
  // Builds the request on the client directly, because it needs a header besides the authorization
  // that auth() supplies.
  auto send = [&](const std::string& token, const std::string& key, const std::string& said) {
    auto headers = auth(token);
    headers.emplace("Idempotency-Key", key);
    return copy(client->Post(path("/api/notes"), headers,
                             nlohmann::json{{"transcript", said}}.dump(), "application/json"));
  };
  auto first = send(ann, "take-1", "first words");
  ASSERT_EQ(first->status, 201) << first->body;
  // The repeat gets 201 again, not a special status, so a client that lost the first answer can
  // treat this one as the original.
  auto again = send(ann, "take-1", "first words");
  ASSERT_EQ(again->status, 201) << again->body;
  EXPECT_EQ(parsed(again)["note"]["id"], parsed(first)["note"]["id"]);
  EXPECT_EQ(parsed(get("/api/notes", ann))["notes"].size(), 1u);
  // The same key with another body is not a repeat: refused, and the first note stays as it was.
  auto reused = send(ann, "take-1", "other words");
  ASSERT_EQ(reused->status, 409) << reused->body;
  EXPECT_NE(parsed(reused)["error"].get<std::string>().find("Idempotency-Key"), std::string::npos)
      << reused->body;
  auto stillFirst = parsed(get("/api/notes", ann))["notes"];
  ASSERT_EQ(stillFirst.size(), 1u);
  EXPECT_EQ(stillFirst[0]["transcript"], "first words");
  // "other words" was refused under take-1 and is accepted under take-2: it is the key, together
  // with the user, that decides whether a request is a repeat.
  auto other = send(ann, "take-2", "other words");
  EXPECT_NE(parsed(other)["note"]["id"], parsed(first)["note"]["id"]);
  // Ann has already used take-1, but keys are looked up per user, so Bob gets a note of his own
  // and not hers or a 409.
  auto bobs = send(bob, "take-1", "bob's words");
  ASSERT_EQ(bobs->status, 201);
  EXPECT_EQ(parsed(bobs)["note"]["transcript"], "bob's words");
  EXPECT_EQ(parsed(get("/api/notes", ann))["notes"].size(), 2u);
  // Three kinds of unusable key: 129 characters is too long, a space is not allowed, and neither
  // is a character beyond ASCII. Each is refused before a note is made, as the count of 2 below
  // shows.
  for (const std::string bad :
       {std::string(129, 'k'), std::string("a key"), std::string("k\u00e9")}) {
    auto refused = send(ann, bad, "words");
    EXPECT_EQ(refused->status, 400) << bad;
  }
  EXPECT_EQ(parsed(get("/api/notes", ann))["notes"].size(), 2u);
}

TEST_F(ApiServerTest, OneUserCanNeverReadOrChangeAnothersNotes) {
  std::string ann = signup("ann@example.com");
  std::string bob = signup("bob@example.com");
  int64_t annsNote = createNote(ann, "Ann's secret");
  createNote(bob, "Bob's own");
  std::string id = std::to_string(annsNote);

  auto bobsList = parsed(get("/api/notes", bob))["notes"];
  ASSERT_EQ(bobsList.size(), 1u);
  EXPECT_EQ(bobsList[0]["transcript"], "Bob's own");
  // Another user's note gets the same 404 as an id that does not exist, so the answer does not
  // reveal that the note is there. A new endpoint that takes a note id belongs in this list.
  for (const auto& r : std::vector<Reply>{
           put("/api/notes/" + id, R"({"title":"mine now"})", bob), del("/api/notes/" + id, bob),
           post("/api/notes/bulk-delete", json({{"note_ids", {annsNote}}}).dump(), bob),
           post("/api/notes/" + id + "/actions/extract", R"({"timezone":"UTC"})", bob),
           get("/api/actions?status=open&noteId=" + id, bob)}) {
    EXPECT_EQ(r->status, 404) << r->body;
    EXPECT_TRUE(parsed(r)["error"].is_string());
  }
  // Reads the list as Ann: neither the title change nor the two deletions took effect.
  auto annsList = parsed(get("/api/notes", ann))["notes"];
  ASSERT_EQ(annsList.size(), 1u);
  EXPECT_EQ(annsList[0]["title"], "Ann's secret");
}

TEST_F(ApiServerTest, BadInputGetsA4xxWithAnErrorAndChangesNothing) {
  std::string token = signup("ann@example.com");
  int64_t id = createNote(token, "original");
  std::string note = "/api/notes/" + std::to_string(id);
  // The body of 70 * 1024 = 71680 spaces is over the 64 KB limit of 65536, so it gets 413 before
  // its content matters. Malformed ids such as "abc" and "-1" count as not found, not as bad
  // input. DELETE on /api/notes gets 405 because the path exists for other methods.
  struct Case {
    std::string method, path, body;
    int status;
  } cases[] = {
      {"POST", "/api/notes", "{not json", 400},
      {"POST", "/api/notes", "", 400},
      {"POST", "/api/notes", "[]", 400},
      {"POST", "/api/notes", R"({"title":"no transcript"})", 400},
      {"POST", "/api/notes", R"({"transcript":null})", 400},
      {"POST", "/api/notes", R"({"transcript":42})", 400},
      {"POST", "/api/notes", R"({"transcript":"x","duration_seconds":"3"})", 400},
      {"POST", "/api/notes", std::string(70 * 1024, ' '), 413},
      {"PUT", note, R"({"title":5})", 400},
      {"PUT", note, "{", 400},
      {"PUT", "/api/notes/999999", R"({"title":"x"})", 404},
      {"PUT", "/api/notes/abc", R"({"title":"x"})", 404},
      {"DELETE", "/api/notes/-1", "", 404},
      {"DELETE", "/api/notes/999999", "", 404},
      {"POST", "/api/notes/bulk-delete", R"({"note_ids":["1"]})", 400},
      {"POST", "/api/notes/bulk-delete", json({{"note_ids", {id, 999999}}}).dump(), 404},
      {"PUT", "/api/user/dictionary", R"({"words":"Orvindle"})", 400},
      {"POST", "/api/notifications", R"({"weeklyDigest":true})", 400},
      {"POST", "/api/onboarding", R"({"name":"Ann","typing_pains":[],"primary_pocket":"Email"})",
       400},
      {"POST", "/api/auth/signup",
       R"({"email":"x@example.com","password":"Passw0rd","accepted_terms":"yes"})", 400},
      {"GET", "/api/nothing-here", "", 404},
      {"DELETE", "/api/notes", "", 405},
  };
  for (const auto& c : cases) {
    // The last arm is the fallback, so a row with any method other than POST, PUT or GET is sent
    // as a DELETE.
    Reply r = c.method == "POST"  ? post(c.path, c.body, token)
              : c.method == "PUT" ? put(c.path, c.body, token)
              : c.method == "GET" ? get(c.path, token)
                                  : del(c.path, token);
    ASSERT_NE(r.status, 0) << c.method << " " << c.path;
    EXPECT_EQ(r->status, c.status) << c.method << " " << c.path << " " << r->body;
    // With exceptions turned off, a body that is not JSON gives a discarded value. is_object() is
    // then false, and the && keeps body["error"] from being read on it.
    auto body = nlohmann::json::parse(r->body, nullptr, false);
    EXPECT_TRUE(body.is_object() && body["error"].is_string())
        << c.method << " " << c.path << " " << r->body;
  }
  // The bulk deletion above named this note together with an unknown id. It is still here, so one
  // missing id stops the whole deletion and not just its own part.
  auto list = parsed(get("/api/notes", token))["notes"];
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["transcript"], "original");
  EXPECT_EQ(list[0]["title"], "original");
  // Leaves out path(), so the request falls outside the server's prefix; even there the 404 has a
  // JSON error.
  auto outside = copy(client->Get("/other/api/notes", auth(token)));
  EXPECT_EQ(outside->status, 404);
  EXPECT_TRUE(parsed(outside)["error"].is_string());
}

TEST_F(ApiServerTest, ARequestWithNeitherLengthNorChunksHasAnEmptyBody) {
  std::string token = signup("ann@example.com");
  // The table's last row logs `token` out, so the account deletion further down needs a session of
  // its own.
  std::string second = login("ann@example.com");
  std::string note = "/api/notes/" + std::to_string(createNote(token, "to delete"));
  // The order of the rows matters: they share one token and one connection, and the log-out has to
  // come last because it ends the session.
  struct Case {
    std::string method, path;
    int status;
    std::string message; // empty: an error is expected
  } cases[] = {
      {"POST", "/api/auth/resend-verification", 200, "Verification code sent"},
      {"DELETE", note, 200, "Note deleted"},
      {"POST", "/api/notes", 400, ""}, // a route that needs a body still refuses an empty one
      {"POST", "/api/auth/logout", 200, "Logged out"},
  };
  // All on one connection: each answer comes without waiting for a body that never follows.
  test::RawConnection raw(port);
  for (const auto& c : cases) {
    // Without `extra` the request has neither Content-Length nor Transfer-Encoding, which in
    // HTTP/1.1 means that there is no body. A server that waited for one would leave readReply()
    // without an answer.
    ASSERT_TRUE(raw.send(head(c.method, c.path, token)));
    auto reply = raw.readReply();
    ASSERT_TRUE(reply) << c.path;
    EXPECT_EQ(reply->status, c.status) << c.path << " " << reply->body;
    auto body = json::parse(reply->body, nullptr, false);
    if (c.message.empty())
      EXPECT_TRUE(body.is_object() && body["error"].is_string()) << c.path;
    else
      EXPECT_EQ(body, json({{"message", c.message}})) << c.path;
  }
  EXPECT_EQ(get("/api/auth/me", token)->status, 401); // the log-out ended that session

  test::RawConnection other(port);
  ASSERT_TRUE(other.send(head("POST", "/api/auth/delete-account", second)));
  auto deleted = other.readReply();
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->status, 200);
  EXPECT_EQ(json::parse(deleted->body), json({{"message", "Account deleted"}}));
  EXPECT_EQ(post("/api/auth/login", R"({"email":"ann@example.com","password":"Passw0rd"})")->status,
            401);
}

TEST_F(ApiServerTest, ChunkedBodiesAreReadUpToTheLimitOnly) {
  std::string token = signup("ann@example.com");
  std::string chunked = "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n";
  {
    test::RawConnection raw(port);
    std::string body = R"({"transcript":"sent in chunks"})";
    char size[16];
    // A chunk starts with its size in hexadecimal. This body has 31 bytes, so the line is
    // "1f\r\n".
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    // The "\r\n" after the body ends the chunk, and the chunk of size 0 with the blank line after
    // it ends the request.
    ASSERT_TRUE(
        raw.send(head("POST", "/api/notes", token, chunked) + size + body + "\r\n0\r\n\r\n"));
    auto reply = raw.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 201) << reply->body;
  }
  {
    // The limit here is 64 KB: reading stops there, long before the sender is done.
    test::RawConnection raw(port);
    // The first chunk is 0xf = 15 bytes and opens the transcript string without closing it, so the
    // JSON is still incomplete when the size limit is reached.
    ASSERT_TRUE(
        raw.send(head("POST", "/api/notes", token, chunked) + "f\r\n{\"transcript\":\"\r\n"));
    // 64 << 20 is 67108864 bytes, 1024 times the limit, sent in chunks of 16 << 10 = 16384.
    // Getting less than that through shows that the server stopped reading and did not take in the
    // whole body first.
    constexpr size_t offered = 64 << 20;
    EXPECT_LT(raw.sendChunks(offered, 16 << 10), offered);
    auto reply = raw.readReply();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 413);
    EXPECT_EQ(json::parse(reply->body), json({{"error", "Request body is too large"}}));
    // The connection cannot be used again: the rest of the unread body would be taken for the next
    // request.
    EXPECT_TRUE(raw.closedByServer());
  }
  // Only the first block's note is stored; the part of the oversized one that did arrive left
  // nothing behind.
  auto notes = parsed(get("/api/notes", token))["notes"];
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["transcript"], "sent in chunks");
}

TEST_F(ApiServerTest, RequestsRefusedOnTheirHeadersAreAnsweredBeforeAnyBodyIsSent) {
  std::string token = signup("ann@example.com");
  // The rows also fix the order of the checks. A PUT without a token that announces 100000000
  // bytes gets 401 and not 413, so the token is looked at before the size. With a token the same
  // length gets 413.
  struct Case {
    std::string method, path;
    bool withToken;
    std::string headers;
    int status;
  } cases[] = {
      {"POST", "/api/notes", false, "Transfer-Encoding: chunked\r\n", 401},
      {"PUT", "/api/user/dictionary", false, "Content-Length: 100000000\r\n", 401},
      {"POST", "/api/notes", true, "Content-Length: 100000000\r\n", 413},
      // A client that asks first hears the refusal in place of "100 Continue".
      {"POST", "/api/notes", false, "Expect: 100-continue\r\nContent-Length: 30\r\n", 401},
      {"POST", "/api/notes", true, "Expect: 100-continue\r\nContent-Length: 100000000\r\n", 413},
      {"POST", "/api/nothing-here", true, "Transfer-Encoding: chunked\r\n", 404},
      // Framings that could be read two ways.
      {"POST", "/api/notes", true, "Transfer-Encoding: chunked\r\nContent-Length: 30\r\n", 400},
      {"POST", "/api/notes", true, "Transfer-Encoding: gzip\r\n", 400},
      {"POST", "/api/notes", true, "Content-Length: 30\r\nContent-Length: 31\r\n", 400},
      {"POST", "/api/notes", true, "Content-Length: 3x\r\n", 400},
      // A body on a GET is never read; the request is served and the connection ends.
      {"GET", "/api/notes", true, "Content-Length: 30\r\n", 200},
  };
  for (const auto& c : cases) {
    // Each case needs a new connection, since the server is expected to close it after answering.
    test::RawConnection raw(port);
    // Sends the headers and nothing after them, so any reply proves that the server decided
    // without waiting for the body.
    ASSERT_TRUE(raw.send(head(c.method, c.path, c.withToken ? token : "", c.headers)));
    auto reply = raw.readReply();
    ASSERT_TRUE(reply) << c.headers;
    EXPECT_EQ(reply->status, c.status) << c.headers;
    auto body = json::parse(reply->body, nullptr, false);
    // An empty body does not parse as JSON, so the 401 rows are compared as text and only the
    // other refusals are checked for an error object.
    if (c.status == 401) {
      EXPECT_EQ(reply->body, "") << c.headers;
    } else if (c.status != 200) {
      EXPECT_TRUE(body.is_object() && body["error"].is_string()) << c.headers << reply->body;
    }
    // The announced body was not read, so its bytes could otherwise be mistaken for a new request.
    // The reply has to say that the connection ends, and it must then really end.
    EXPECT_TRUE(reply->hasHeader("Connection: close")) << c.headers;
    EXPECT_TRUE(raw.closedByServer()) << c.headers;
  }
  EXPECT_TRUE(parsed(get("/api/notes", token))["notes"].empty());
}

TEST_F(ApiServerTest, UserSettingsAndOnboarding) {
  std::string token = signup("ann@example.com");
  // A new account starts with no profile image and an empty word list, not with an error or a
  // missing field.
  EXPECT_EQ(parsed(get("/api/user/profile-image", token)), json({{"hasProfileImage", false}}));
  EXPECT_EQ(parsed(get("/api/user/dictionary", token)), json({{"words", json::array()}}));
  auto saved = put("/api/user/dictionary", R"({"words":["Orvindle","Kubernetes"]})", token);
  ASSERT_EQ(saved->status, 200);
  // JSON arrays compare element by element, so the words must come back in the order they were
  // saved.
  EXPECT_EQ(parsed(get("/api/user/dictionary", token))["words"], json({"Orvindle", "Kubernetes"}));
  // All five switches are sent together; the bad-input test shows that weeklyDigest alone is
  // refused with 400.
  auto prefs = post(
      "/api/notifications",
      R"({"weeklyDigest":true,"voiceLetter":false,"weeklyTip":true,"softwareUpdates":true,"crmUpdates":false})",
      token);
  EXPECT_EQ(prefs->status, 200);
  EXPECT_TRUE(parsed(prefs).is_object());

  auto onboarding = post(
      "/api/onboarding",
      R"({"name":"Ann Lee","typing_pains":["slow"],"primary_pocket":"email","privacy_mode":true})",
      token);
  ASSERT_EQ(onboarding->status, 200) << onboarding->body;
  // Onboarding replaces the name given at sign-up and marks itself complete, although the request
  // has no field for that.
  auto user = parsed(onboarding)["user"];
  EXPECT_EQ(user["name"], "Ann Lee");
  EXPECT_EQ(user["primary_pocket"], "email");
  EXPECT_EQ(user["onboarding_complete"], true);
  EXPECT_EQ(user["privacy_mode"], true);
}

TEST_F(ApiServerTest, IntegrationTokenEndpointsSayTheyAreNotConfigured) {
  std::string token = signup("ann@example.com");
  std::string exchange =
      R"({"code":"c","redirect_uri":"orvindle://x","client_id":"id","code_verifier":"","public_client":"true"})";
  std::string refresh = R"({"refresh_token":"r","public_client":"true"})";
  for (const char* p :
       {"/api/integrations/google/token", "/api/integrations/microsoft/token",
        "/api/integrations/google/refresh", "/api/integrations/microsoft/refresh"}) {
    // Picks the body that suits the endpoint, so that the first reply is about the missing
    // configuration and not about missing fields.
    bool isRefresh = std::string(p).find("refresh") != std::string::npos;
    auto r = post(p, isRefresh ? refresh : exchange, token);
    EXPECT_EQ(r->status, 400) << p;
    EXPECT_NE(parsed(r)["error"].get<std::string>().find("not configured"), std::string::npos) << p;
    // An empty object is a 400 as well, so only the text tells the two refusals apart. The next
    // line leaves out the token and gets 401, which shows that the session is checked before
    // either.
    EXPECT_EQ(post(p, "{}", token)->status, 400) << p;
    EXPECT_EQ(post(p, isRefresh ? refresh : exchange)->status, 401) << p;
  }
}

TEST_F(ApiServerTest, EnhancementWithoutAModelReturnsTheTextUnchanged) {
  std::string token = signup("ann@example.com");
  auto r = post(
      "/api/enhance",
      R"({"text":"um so  the meeting is at three","pocket_type":"note","industry":"everyday","cleanup_only":true})",
      token);
  ASSERT_EQ(r->status, 200);
  // The "um" and the double space come back untouched. Without a model the call still succeeds
  // with the original text, even when only a clean-up was asked for.
  EXPECT_EQ(parsed(r), json({{"enhanced_text", "um so  the meeting is at three"}}));
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Adds nothing to the fixture; it only gives the tests for the assist endpoints a suite name of
// their own.
class AssistWithoutModelTest : public test::ServerFixture {};

TEST_F(AssistWithoutModelTest, ActionsAreListedAndExtractionSaysWhyItCannotRun) {
  std::string token = signup("ann@example.com");
  int64_t id = createNote(token, "Call Sam tomorrow about the invoice.");
  auto extracted = post("/api/notes/" + std::to_string(id) + "/actions/extract",
                        R"({"timezone":"Europe/Berlin"})", token);
  // Unlike /api/enhance, extraction does not pretend to succeed: a valid request for an existing
  // note gets 422 with a reason. An empty list would look as if the note held no actions.
  ASSERT_EQ(extracted->status, 422) << extracted->body;
  // Compares with the constant that AssistEndpoints exposes, so the wording can change there
  // without touching this test.
  EXPECT_EQ(parsed(extracted), nlohmann::json({{"error", AssistEndpoints::noModelForActionsText}}));
  auto listed = get("/api/actions?status=open&noteId=" + std::to_string(id), token);
  ASSERT_EQ(listed->status, 200);
  // Listing does not need a model, so it works and returns an empty array after the failed
  // extraction.
  EXPECT_EQ(parsed(listed), nlohmann::json({{"actions", nlohmann::json::array()}}));
}

TEST_F(AssistWithoutModelTest, MeetingCallsAnswerWithNoOperations) {
  std::string token = signup("ann@example.com");
  // "team sync/1" travels percent-encoded; the path's session must match the body's.
  std::string session = "/api/meetings/team%20sync%2F1/";
  std::string segment =
      R"({"id":"g1","speakerLabel":"You","startMs":0,"endMs":900,"text":"Ship it Friday."})";
  auto analyse = post(
      session + "analyse",
      R"({"sessionID":"team sync/1","baseRevision":7,"transcriptWatermarkMs":900,"newSegments":[)" +
          segment + R"(],"contextSegments":[],"topics":[],"speakers":[],"attendeeNames":[]})",
      token);
  ASSERT_EQ(analyse->status, 200) << analyse->body;
  // baseRevision is the caller's own number sent back, 7 here and 3 for the insights below, and
  // the empty "ops" means that there is nothing to apply to that revision.
  EXPECT_EQ(parsed(analyse),
            nlohmann::json({{"baseRevision", 7}, {"ops", nlohmann::json::array()}}));

  auto insights = post(
      session + "insights",
      R"({"sessionID":"team sync/1","baseRevision":3,"transcriptWatermarkMs":900,"newSegments":[],"contextSegments":[],"topics":[],"insights":[],"speakers":[]})",
      token);
  ASSERT_EQ(insights->status, 200) << insights->body;
  EXPECT_EQ(parsed(insights),
            nlohmann::json({{"baseRevision", 3}, {"ops", nlohmann::json::array()}}));

  auto questions = post(
      session + "questions",
      R"({"sessionID":"team sync/1","topics":[],"insights":[],"knownProjects":["web"]})", token);
  ASSERT_EQ(questions->status, 200);
  // Questions carry no revision in the request, so the reply has none either, only an empty list
  // of cards.
  EXPECT_EQ(parsed(questions), nlohmann::json({{"cards", nlohmann::json::array()}}));

  auto finalise = post(
      session + "finalise",
      R"({"sessionID":"team sync/1","title":"Weekly sync","durationSeconds":60,"segments":[],"topics":[],"insights":[],"speakers":[]})",
      token);
  ASSERT_EQ(finalise->status, 200);
  // Without a model the title that was sent is kept, and every list is present but empty, so a
  // client can read the same fields as in a full answer.
  EXPECT_EQ(parsed(finalise), nlohmann::json({{"title", "Weekly sync"},
                                              {"summary", nlohmann::json::array()},
                                              {"topicOps", nlohmann::json::array()},
                                              {"insightOps", nlohmann::json::array()}}));
}

} // namespace
} // namespace orv
