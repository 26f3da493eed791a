/*
 * Drives the real styler over HTTP against the scripted server and checks both ends: what the
 * callback receives and what the server recorded. The fixture's helpers turn the callback calls
 * into blocking ones. Session counts show when a prewarmed session was used, and the recorded
 * bodies show the limits, schemas and prompts that were sent. The last test needs no server, since
 * its model answers by itself.
 */
#include "ModelServerFixture.h"

#include "app/dictation/styler/UnavailableStyleModel.h"
#include "app/dictation/text/ContextWindowExceeded.h"
#include "platform/llm/LocalModelError.h"

using namespace orv;
using namespace orv::OnDeviceStyler;
using Json = nlohmann::json;
using orv::test::RecordingServer;

namespace {

class FoundationModelStylerTest : public test::ModelServerFixture {
protected:
  // The promise is shared because std::function needs a copyable callable, and because a late
  // callback may still use it after awaited() has given up and thrown.
  Outcome<std::string> respond(const std::string& instructions, long limit = 64) {
    auto promise = std::make_shared<std::promise<Outcome<std::string>>>();
    auto future = promise->get_future();
    model->respond(instructions, "Rewrite this.", limit, {},
                   [promise](Outcome<std::string> o) { promise->set_value(o); });
    return awaited(future);
  }
  // The limit of 300 is what StructuredAnswersFollowTheirSchemas expects to find as max_tokens.
  Outcome<StructuredAnswer> generate(OutputShape shape) {
    auto promise = std::make_shared<std::promise<Outcome<StructuredAnswer>>>();
    auto future = promise->get_future();
    model->generate("Rules.", "Rewrite this.", shape, 300, {},
                    [promise](Outcome<StructuredAnswer> o) { promise->set_value(o); });
    return awaited(future);
  }
  // Prewarm requests read only the instructions: no user message.
  std::size_t prewarms() const {
    std::size_t n = 0;
    // The comparison adds 0 or 1: a prewarm has the system message alone, a call has a user
    // message as well.
    for (const auto& r : chats())
      n += Json::parse(r.body)["messages"].size() == 1;
    return n;
  }
};

// Compared as parsed JSON, so spacing and the order of object keys do not matter, but the wording
// of each description and the order within "required" do.
const Json listSchema = Json::parse(R"({
  "type": "object",
  "properties": {
    "heading": {"type": "string", "description": "What the list is for, in the speaker's own words, keeping any verb, day, place or person that applies to every item. Never a word that was not said. Empty if nothing."},
    "items": {"type": "array", "items": {"type": "string"}, "description": "One entry per item listed, in order, each keeping every detail said with it: quantity, day, time, person, place, price."}
  },
  "required": ["heading", "items"],
  "additionalProperties": false
})");

// "due" is required although a time may not have been said: the model then has to give an empty
// string and cannot leave the field out.
const Json meetingSchema = Json::parse(R"({
  "type": "object",
  "properties": {
    "notes": {"type": "array", "items": {"type": "string"}, "description": "Who was there, updates and context, one sentence each, never a decision or action"},
    "decisions": {"type": "array", "items": {"type": "string"}, "description": "Each thing decided or agreed, one sentence each"},
    "actions": {"type": "array", "description": "Each thing someone will do", "items": {
      "type": "object",
      "properties": {
        "owner": {"type": "string", "description": "Who will do it, exactly as named, or I for the speaker"},
        "task": {"type": "string", "description": "What they will do, in the speaker's words"},
        "due": {"type": "string", "description": "When it is due, only if a time was said for this task, otherwise empty"}
      },
      "required": ["owner", "task", "due"],
      "additionalProperties": false
    }}
  },
  "required": ["notes", "decisions", "actions"],
  "additionalProperties": false
})");

} // namespace

// Traces the session count through 1, 1, 2 and 4: a second prewarm with the same instructions adds
// nothing, a matching call uses the warm session up, and a call that does not match makes its own.
TEST_F(FoundationModelStylerTest, AWarmSessionServesOneCallWithTheSameInstructions) {
  model->prewarm("A");
  model->prewarm("A");
  // Prewarming runs in the background; waiting here makes sure that its request is the first one
  // recorded, which the check on chats()[0] relies on.
  ASSERT_TRUE(waitForChats(1));
  EXPECT_EQ(model->sessionsMade(), 1u);
  EXPECT_EQ(model->warmInstructions(), "A");

  ASSERT_TRUE(respond("A").ok()); // takes the warm session
  EXPECT_EQ(model->sessionsMade(), 1u);
  EXPECT_EQ(model->warmInstructions(), std::nullopt);
  ASSERT_TRUE(respond("A").ok()); // nothing warm: a new session
  EXPECT_EQ(model->sessionsMade(), 2u);

  model->prewarm("A");
  ASSERT_TRUE(respond("B").ok()); // other instructions: a new session, and A is dropped
  // The prewarm for A made the third session, the call with B the fourth.
  EXPECT_EQ(model->sessionsMade(), 4u);
  EXPECT_EQ(model->warmInstructions(), std::nullopt);

  // Two prewarms and three calls. The second prewarm may still be on its way when B's answer
  // arrives, hence the wait before counting.
  ASSERT_TRUE(waitForChats(5));
  EXPECT_EQ(prewarms(), 2u);
  EXPECT_EQ(probes(), 2u); // one per take that was prewarmed
  const Json warm = Json::parse(chats()[0].body);
  EXPECT_EQ(warm["messages"], Json::parse(R"([{"role":"system","content":"A"}])"));
}

TEST_F(FoundationModelStylerTest, AServerThatIsNotReadyGetsNoPrewarm) {
  // The settings name "tiny", which this list lacks, so the probe finds the model not ready.
  serve({}, RecordingServer::modelList({"other"}));
  model->prewarm("A");
  ASSERT_TRUE(server.waitFor(1)); // the take's probe
  // respond() goes ahead without asking for availability, so the call is answered even though the
  // model is not listed.
  ASSERT_TRUE(respond("B").ok());
  const auto sent = chats();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(Json::parse(sent[0].body)["messages"].size(), 2u); // the call, no prewarm
  // The prewarm made a session for A although no request was sent for it; B needed another.
  EXPECT_EQ(model->sessionsMade(), 2u);
}

TEST_F(FoundationModelStylerTest, FreeTextIsGreedyWithinTheLimit) {
  answerWith("Done.");
  EXPECT_EQ(respond("Rules.", 321).get(), "Done.");
  const Json body = Json::parse(chats().at(0).body);
  EXPECT_EQ(body["temperature"], 0);
  EXPECT_EQ(body["max_tokens"], 321);
  EXPECT_EQ(body["model"], "tiny");
  // Without a response format the server is free to answer in plain text.
  EXPECT_FALSE(body.contains("response_format"));
  EXPECT_EQ(body["messages"][1]["content"], "Rewrite this.");
}

// Sends one list and one meeting request, so seen[0] is the list and seen[1] the meeting in the
// loop below.
TEST_F(FoundationModelStylerTest, StructuredAnswersFollowTheirSchemas) {
  answerWith(R"({"heading":"Tomorrow","items":["Call Dave","Pick up the permit"]})");
  EXPECT_EQ(generate(OutputShape::list).get(),
            (StructuredAnswer::of(
                StructuredAnswer::List{"Tomorrow", {"Call Dave", "Pick up the permit"}})));
  answerWith(
      R"({"notes":["Call with Sam"],"decisions":["Agreed on $500"],"actions":[{"owner":"Sam","task":"Send the plans","due":"Monday"}]})");
  EXPECT_EQ(generate(OutputShape::meeting).get(),
            (StructuredAnswer::of(StructuredAnswer::Meeting{
                {"Call with Sam"}, {"Agreed on $500"}, {{"Sam", "Send the plans", "Monday"}}})));

  const auto seen = chats();
  ASSERT_EQ(seen.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Json body = Json::parse(seen[i].body);
    const Json& format = body["response_format"];
    EXPECT_EQ(format["type"], "json_schema");
    EXPECT_EQ(format["json_schema"]["name"], i == 0 ? "GeneratedList" : "GeneratedMeeting");
    EXPECT_EQ(format["json_schema"]["schema"], i == 0 ? listSchema : meetingSchema);
    EXPECT_EQ(body["temperature"], 0);
    EXPECT_EQ(body["max_tokens"], 300);
    // The prompt carries the schema too, properties in the order they are filled in.
    const std::string prompt = body["messages"][1]["content"];
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // prompt begins with the user's text.
    EXPECT_EQ(prompt.rfind("Rewrite this.\n\n", 0), 0u);
    // Checked on the raw text because parsed objects sort their keys: sorted, "actions" would come
    // before "notes".
    EXPECT_NE(prompt.find(i == 0 ? R"("properties":{"heading":)" : R"("properties":{"notes":)"),
              std::string::npos);
  }
  // The prompt is a string inside the JSON body, so its quotes are escaped there; that tells it
  // apart from the schema in response_format. Sorted keys would put "due" ahead of "owner".
  EXPECT_NE(seen[1].body.find(R"(\"properties\":{\"owner\":{)"), std::string::npos);
}

TEST_F(FoundationModelStylerTest, FailuresOfTheServerReachTheStyler) {
  // Valid JSON, but the required "items" is missing, so the answer counts as a failure.
  answerWith(R"({"heading":"Tomorrow"})");
  EXPECT_TRUE(generate(OutputShape::list).failedWith<LocalModelError>());
  // The error type in the body sets this apart from other failures: style() sends such a take to
  // the cloud, while a LocalModelError stays on the device.
  answerWith(Reply{400, R"({"error":{"type":"exceed_context_size_error"}})"});
  EXPECT_TRUE(respond("Rules.").failedWith<ContextWindowExceeded>());
  EXPECT_TRUE(generate(OutputShape::meeting).failedWith<ContextWindowExceeded>());
  answerWith(Reply{500, "{}"});
  EXPECT_TRUE(respond("Rules.").failedWith<LocalModelError>());
}

TEST(UnavailableStyleModel, SaysWhyAndRefusesCalls) {
  UnavailableStyleModel unavailable("os");
  std::optional<std::string> reason;
  // Capturing locals by reference works because this model calls back before it returns.
  unavailable.unavailableReason([&](std::optional<std::string> r) { reason = r; });
  EXPECT_EQ(reason, "os");
  unavailable.prewarm("A");
  std::optional<Outcome<std::string>> answer;
  unavailable.respond("A", "B", 10, {}, [&](Outcome<std::string> o) { answer = o; });
  ASSERT_TRUE(answer);
  try {
    // get() rethrows the stored error; reaching the next line would mean that the call had
    // succeeded.
    answer->get();
    FAIL();
  } catch (const LocalModelError& e) {
    EXPECT_EQ(e.code, LocalModelError::Code::cancelled);
  }
  std::optional<Outcome<StructuredAnswer>> structured;
  unavailable.generate("A", "B", OutputShape::list, 10, {},
                       [&](Outcome<StructuredAnswer> o) { structured = o; });
  ASSERT_TRUE(structured);
  EXPECT_TRUE(structured->failedWith<LocalModelError>());
}
