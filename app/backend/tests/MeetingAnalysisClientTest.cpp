/*
 * Runs a MeetingAnalysisClient against a recording server and checks both sides of each call: what
 * arrived over HTTP, and what came back to the caller. Replies are scripted first, await turns
 * each callback into a result, and the recorded requests are then matched by position, so the
 * order of the calls is part of the test. Refused statuses, a missing token and a bad session ID
 * come back as MeetingLiveError, while a reply that does not decode and a cancelled transfer keep
 * their own error types.
 */
#include "APIClientSupport.h"

#include "app/backend/MeetingAnalysisClient.h"
#include "platform/http/TransportError.h"

using namespace orv;
using namespace orv::test;
using nlohmann::json;

namespace {
const std::string meetings = "/functions/v1/orvindle-api/api/meetings/";

// Rethrows the stored exception to learn its type, and gives null for anything but a
// MeetingLiveError. The error is copied into thread-local storage so that the pointer outlives the
// catch block. Each call clears that copy first, so a pointer from an earlier call on the same
// thread must not be used after the next one.
const MeetingLiveError* meetingError(const std::exception_ptr& e) {
  static thread_local std::optional<MeetingLiveError> held;
  held.reset();
  try {
    std::rethrow_exception(e);
  } catch (const MeetingLiveError& m) {
    held = m;
  } catch (...) {
  }
  return held ? &*held : nullptr;
}
} // namespace

TEST(MeetingSessionID, KeepsOnlyAsciiLettersDigitsHyphenAndUnderscore) {
  struct Case {
    std::string id;
    std::optional<std::string> encoded;
  } cases[] = {
      {"abc-DEF_0129", "abc-DEF_0129"},
      {"a b", "a%20b"},
      {"a/b", "a%2Fb"},
      {"a.b~c", "a%2Eb%7Ec"},
      {"r\xc3\xa9union", "r%C3%A9union"},
      {"?#%&", "%3F%23%25%26"},
      {"", std::nullopt},
      {"bad\xff", std::nullopt},
  };
  // Encoding works byte by byte on UTF-8, so the two bytes c3 a9 become %C3%A9. The dot and tilde
  // are escaped too, although URLs allow them bare. An empty ID or invalid UTF-8 gives no value at
  // all instead of a partly encoded one.
  for (const auto& c : cases)
    EXPECT_EQ(MeetingAnalysisClient::encodedSessionID(c.id), c.encoded) << c.id;
}

TEST_F(BackendTest, MeetingCallsTheirPathsTimeOutsAndBodies) {
  MeetingAnalysisClient meeting(*client);
  // The reply is picked by path, and the last return serves the finalise calls.
  server.script([](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
    if (r.target.find("/analyse") != std::string::npos ||
        r.target.find("/insights") != std::string::npos)
      return {200, R"({"baseRevision":3,"ops":[]})"};
    if (r.target.find("/questions") != std::string::npos)
      return {200, R"({"cards":[]})"};
    return {200, R"({"title":"Weekly","summary":["a"],"topicOps":[],"insightOps":[]})"};
  });

  MeetingAnalyseRequest analyse;
  // The space and slash tell the two uses of the ID apart: the path must carry s%201%2Fx, the JSON
  // body the raw text.
  analyse.sessionID = "s 1/x";
  analyse.baseRevision = 2;
  analyse.transcriptWatermarkMs = 5000;
  analyse.attendeeNames = {"Ada"};
  auto a = await<MeetingAnalyseResponse>([&](auto d) { meeting.analyse(analyse, d); });
  ASSERT_TRUE(a.ok()) << APIClient::describe(a.error());
  EXPECT_EQ(a.value().baseRevision, 3);

  MeetingInsightsRequest insights;
  insights.sessionID = "s-1";
  ASSERT_TRUE(await<MeetingInsightsResponse>([&](auto d) { meeting.insights(insights, d); }).ok());
  MeetingQuestionsRequest questions;
  questions.sessionID = "s-1";
  ASSERT_TRUE(
      await<MeetingQuestionsResponse>([&](auto d) { meeting.questions(questions, d); }).ok());
  MeetingFinaliseRequest untitled;
  untitled.sessionID = "s-1";
  untitled.durationSeconds = 61;
  ASSERT_TRUE(await<MeetingFinaliseResponse>([&](auto d) { meeting.finalise(untitled, d); }).ok());
  // The copy differs from untitled only in its title, so the two finalise bodies compared below
  // show what that one field adds.
  MeetingFinaliseRequest titled = untitled;
  titled.title = "Weekly";
  auto f = await<MeetingFinaliseResponse>([&](auto d) { meeting.finalise(titled, d); });
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f.value().title, "Weekly");

  auto seen = server.requests();
  auto built = sentRequests();
  // The counts are asserted because the loop below indexes both lists up to 4.
  ASSERT_EQ(seen.size(), 5u);
  ASSERT_EQ(built.size(), 5u);
  struct Expect {
    std::string target;
    double timeout;
  } expected[] = {{meetings + "s%201%2Fx/analyse", 20},
                  {meetings + "s-1/insights", 20},
                  {meetings + "s-1/questions", 45},
                  {meetings + "s-1/finalise", 90},
                  {meetings + "s-1/finalise", 90}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].target);
    EXPECT_EQ(seen[i].method, "POST");
    EXPECT_EQ(seen[i].target, expected[i].target);
    EXPECT_EQ(seen[i].header("authorization"), "Bearer tok-123");
    EXPECT_EQ(seen[i].header("content-type"), "application/json");
    EXPECT_EQ(seen[i].header("accept"), "application/json");
    EXPECT_EQ(built[i].timeout, expected[i].timeout);
  }
  auto body = json::parse(seen[0].body);
  EXPECT_EQ(body, toJson(analyse));
  EXPECT_EQ(body["sessionID"], "s 1/x");
  EXPECT_EQ(body["transcriptWatermarkMs"], 5000);
  // Request 3 is the untitled finalise: an unset title leaves the key out instead of sending null.
  EXPECT_FALSE(json::parse(seen[3].body).contains("title"));
  EXPECT_EQ(json::parse(seen[4].body)["title"], "Weekly");
}

TEST_F(BackendTest, MeetingFailuresAreReportedAsTheMeetingEngineExpects) {
  MeetingAnalysisClient meeting(*client);
  MeetingQuestionsRequest request;
  request.sessionID = "s-1";
  // The 403 row shows that a reply with its own error text is reported with status 0 and that
  // text, while an empty body keeps the HTTP status. The 200 row has a number where the cards list
  // belongs, so it fails in decoding and sets no status0.
  struct Row {
    int status;
    std::string body;
    std::optional<int64_t> status0; // a meeting backend error with this status
    std::string text;               // its description
  } rows[] = {
      {500, "", 500,
       "Meeting analysis failed (500): Server error (Error 500). Please try again later."},
      {404, "", 404, "Meeting analysis failed (404): Request failed (Error 404)"},
      {302, "", 302, "Meeting analysis failed (302): Unknown error (Error 302)"},
      {403, R"({"error":"Not your meeting"})", 0, "Meeting analysis failed (0): Not your meeting"},
      {401, "", 401, "Meeting analysis failed (401): Please log in to continue"},
      {200, R"({"cards":5})", std::nullopt, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.status);
    server.replyAlways({row.status, row.body});
    auto r = await<MeetingQuestionsResponse>([&](auto d) { meeting.questions(request, d); });
    ASSERT_FALSE(r.ok());
    if (row.status0) {
      auto* m = meetingError(r.error());
      ASSERT_TRUE(m) << APIClient::describe(r.error());
      EXPECT_EQ(m->kind, MeetingLiveError::Kind::backend);
      EXPECT_EQ(m->status, *row.status0);
      EXPECT_EQ(m->description(), row.text);
    } else {
      auto* e = errorOf<NetworkError>(r);
      ASSERT_TRUE(e) << "a reply that does not decode stays a NetworkError";
      EXPECT_EQ(e->kind, NetworkError::Kind::decodingError);
    }
  }

  // No token: a meeting error with 401, nothing sent.
  size_t before = server.count();
  store.erase(SecretLocation::standard, keychain.service(), KeychainManager::tokenKey);
  auto r = await<MeetingQuestionsResponse>([&](auto d) { meeting.questions(request, d); });
  auto* m = meetingError(r.error());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->status, 401);
  EXPECT_EQ(m->message, "Please log in to continue");

  // An empty session: status 0 and the fixed text, nothing sent.
  MeetingQuestionsRequest empty;
  // The token is still erased here, yet the session error comes back and not the 401, so the ID is
  // checked before the token.
  auto e = await<MeetingQuestionsResponse>([&](auto d) { meeting.questions(empty, d); });
  m = meetingError(e.error());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->status, 0);
  EXPECT_EQ(m->message, "Invalid meeting session ID.");
  // The count was taken before both calls, so this one check covers the missing token and the
  // empty session.
  EXPECT_EQ(server.count(), before);
}

TEST_F(BackendTest, MeetingTransportFailuresPassUnchanged) {
  MeetingAnalysisClient meeting(*client);
  // A stalled reply keeps the request open, which leaves something to cancel.
  server.replyAlways({.stall = true});
  MeetingAnalyseRequest request;
  request.sessionID = "s-1";
  Cancellable handle;
  auto r = await<MeetingAnalyseResponse>([&](auto d) {
    handle = meeting.analyse(request, d);
    // Waiting until the server has seen the request makes this a cancel in flight, not one before
    // sending. It has to happen inside the lambda, since await returns only once there is a
    // result.
    ASSERT_TRUE(server.waitFor(1));
    handle.cancel();
  });
  auto* t = errorOf<TransportError>(r);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->code, TransportError::Code::cancelled);
}
