/*
 * Runs the on-device meeting analyst against a scripted local model server and checks both
 * directions: the request it builds from a transcript slice or topic outline, and the value or
 * error it hands back. A test scripts the chat reply, makes the call, blocks for the callback and
 * then, where the request matters, reads it back with lastChat(). The client fetches its settings
 * through a function that reads the fixture's parameters, so blanking the address mid-test turns a
 * ready server into an unavailable one.
 */
#include "app/meetings/FoundationMeetingAnalyst.h"
#include "app/meetings/MeetingSessionCoordinator.h"
#include "app/meetings/tests/LocalModelServerTest.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "base/tests/RunUntil.h"
#include "platform/http/HttpSession.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/llm/LocalModelClient.h"
#include "platform/llm/LocalModelError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>

using namespace orv;
using orv::test::RecordingServer;
using Json = nlohmann::ordered_json;

namespace {

// The analyst over a scripted model server on 127.0.0.1 that lists "tiny".
class AnalystTest : public orv::test::LocalModelServerTest {
protected:
  Outcome<MeetingOnDeviceDigest> digest(std::vector<std::string> known) {
    return await<MeetingOnDeviceDigest>([&](auto done) {
      analyst.digestSlice("Ada: I'll send the deck.\nBea: Fine.", known, {}, done);
    });
  }

  // The base fixture's model already exists here, because base class members are initialised
  // before derived ones.
  FoundationMeetingAnalyst analyst{model};
};

const char* sliceAnswer =
    R"({"topicTitle":"Launch deck","actions":[{"owner":"","task":"Send the deck"},{"owner":"Ada","task":"Book the room"}],"decisions":["Ship on Friday"],"summaryLine":"They planned the launch."})";

TEST_F(AnalystTest, ASessionTakesTheAnalystOnlyWhenItsServerIsReady) {
  answer(RecordingServer::chatCompletion("x"));
  auto analystPointer = std::make_shared<FoundationMeetingAnalyst>(model);
  // Waits with the manual clock until the callback has filled deps. If it never comes, the nullptr
  // returned fails the first expectation instead of hanging the test.
  auto offered = [&] {
    std::optional<MeetingSessionDependencies> deps;
    MeetingSessionDependencies given;
    given.sleep = &clock;
    MeetingSessionCoordinator::offerOnDeviceAnalyst(given, analystPointer,
                                                    [&](auto d) { deps = std::move(d); });
    orv::test::runUntil(
        clock, [&] { return deps.has_value(); }, std::chrono::seconds(10));
    return deps ? deps->onDevice : nullptr;
  };
  EXPECT_EQ(offered(), analystPointer);
  parameters.address = "";
  EXPECT_EQ(offered(), nullptr);
}

} // namespace

TEST_F(AnalystTest, DigestsASliceWithoutKnownTopics) {
  answer(RecordingServer::chatCompletion(sliceAnswer));
  auto result = digest({});
  ASSERT_TRUE(result.ok());
  // The fields are positional: title, summary, actions, decisions. An action puts the task before
  // the owner, the reverse of the JSON, so {"owner":"Ada","task":"Book the room"} becomes {"Book
  // the room", "Ada"}.
  MeetingOnDeviceDigest expected{"Launch deck",
                                 "They planned the launch.",
                                 {{"Send the deck", ""}, {"Book the room", "Ada"}},
                                 {"Ship on Friday"}};
  EXPECT_EQ(result.value(), expected) << "an empty owner stays empty";

  Json body = lastChat();
  EXPECT_EQ(body["max_tokens"], 600);
  EXPECT_EQ(body["temperature"], 0);
  EXPECT_EQ(body["messages"][0]["content"], FoundationMeetingAnalyst::sliceInstructions);
  const std::string prompt = body["messages"][1]["content"];
  // With position 0, rfind can match nowhere but at the start, so this checks a prefix and leaves
  // the rest of the prompt open.
  EXPECT_EQ(prompt.rfind("Known topics:\nnone yet\n\nTranscript slice:\n"
                         "Ada: I'll send the deck.\nBea: Fine.\n\n",
                         0),
            0u)
      << prompt;
  const Json& schema = body["response_format"]["json_schema"]["schema"];
  EXPECT_EQ(body["response_format"]["type"], "json_schema");
  std::vector<std::string> keys;
  // ordered_json keeps keys as they were written, so this pins the schema's order as well as its
  // names; a sorting JSON type would put "actions" first.
  for (auto& [key, value] : schema["properties"].items())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"topicTitle", "actions", "decisions", "summaryLine"}));
  EXPECT_EQ(schema["properties"]["actions"]["items"]["properties"]["owner"]["description"],
            "Who will do it, exactly as named in the slice, or empty if nobody was named");
  EXPECT_EQ(schema["properties"]["summaryLine"]["description"],
            "One plain sentence saying what was said about the topic in this slice");
  EXPECT_NE(prompt.find(schema.dump()), std::string::npos) << "the schema is in the prompt";
}

TEST_F(AnalystTest, ListsKnownTopicsInOrder) {
  answer(RecordingServer::chatCompletion(sliceAnswer));
  ASSERT_TRUE(digest({"Budget", "Hiring plan"}).ok());
  const std::string prompt = lastChat()["messages"][1]["content"];
  EXPECT_EQ(prompt.rfind("Known topics:\n- Budget\n- Hiring plan\n\nTranscript slice:\nAda:", 0),
            0u)
      << prompt;
}

TEST_F(AnalystTest, TitleComesBackAsTheModelSaidIt) {
  // The reply breaks the instructions on purpose, with quotes and a full stop, to show that the
  // analyst passes the text on without tidying it.
  answer(RecordingServer::chatCompletion("\"Launch Planning.\""));
  auto title = await<std::string>(
      [&](auto done) { analyst.meetingTitle("- Launch deck\n- Budget", {}, done); });
  ASSERT_TRUE(title.ok());
  EXPECT_EQ(title.value(), "\"Launch Planning.\"");
  Json body = lastChat();
  EXPECT_EQ(body["max_tokens"], 30);
  EXPECT_EQ(body["temperature"], 0);
  EXPECT_FALSE(body.contains("response_format"));
  EXPECT_EQ(body["messages"][0]["content"], "You name a work meeting from its topic outline. "
                                            "Reply with a title of two to six words. No quotes, "
                                            "no date, no full stop.");
  EXPECT_EQ(body["messages"][1]["content"], "- Launch deck\n- Budget");
}

TEST_F(AnalystTest, ModelFailuresReachTheCallerUnchanged) {
  // The models listing still succeeds, so the failure comes from the chat request alone.
  answer({500, R"({"error":{"message":"boom"}})"});
  auto result = digest({});
  ASSERT_FALSE(result.ok());
  // The outcome carries an exception pointer, and rethrowing it gives access to the typed code and
  // status.
  try {
    std::rethrow_exception(result.error());
  } catch (const LocalModelError& e) {
    EXPECT_EQ(e.code, LocalModelError::Code::serverError);
    EXPECT_EQ(e.status, 500);
  } catch (...) {
    ADD_FAILURE() << "another error";
  }

  // This is valid JSON, but three of the schema's four keys are absent.
  answer(RecordingServer::chatCompletion("{\"topicTitle\":\"x\"}"));
  result = digest({});
  ASSERT_TRUE(result.failedWith<LocalModelError>()) << "an answer off the schema";
}

TEST_F(AnalystTest, AvailableOnlyOnAReadyLoopbackServer) {
  answer(RecordingServer::chatCompletion("x"));
  // The promise is captured by reference, which works because get() keeps this frame in place
  // until the callback has set a value. The callback must come once: a second set_value would
  // throw.
  auto reason = [&] {
    std::promise<std::optional<std::string>> promise;
    auto future = promise.get_future();
    analyst.unavailableReason([&](auto r) { promise.set_value(r); });
    return future.get();
  };
  EXPECT_EQ(reason(), std::nullopt);
  parameters.address = "";
  EXPECT_NE(reason(), std::nullopt);
}
