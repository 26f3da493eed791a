// The person style writer through the local model client against a scripted model server on
// 127.0.0.1: what the request carries, a server that stalls, a server error, and the session a
// take's start prepares.
#include "app/dictation/styler/tests/ModelServerFixture.h"

#include "app/styles/PersonStyleWriter.h"
#include "app/styles/text/PersonPrompt.h"
#include "platform/llm/LocalModelError.h"

namespace orv {
namespace {

using namespace OnDeviceStyler;
using Json = nlohmann::json;
using test::RecordingServer;

// Forwards to the real model and reports how its call ended, late endings included.
class WatchedModel final : public OnDeviceStyleModel {
public:
  explicit WatchedModel(std::shared_ptr<OnDeviceStyleModel> inner) : inner_(std::move(inner)) {}
  void unavailableReason(Availability done) override { inner_->unavailableReason(done); }
  void prewarm(const std::string& instructions) override { inner_->prewarm(instructions); }
  void respond(const std::string& i, const std::string& p, long limit, Cancellable cancelled,
               Answer<std::string> done) override {
    // The callback holds a bare pointer to this object, so whoever made the wrapper must keep it
    // alive until the call has ended, however late that is.
    inner_->respond(i, p, limit, cancelled, [this, done](Outcome<std::string> o) {
      std::string how = "answer";
      if (!o.ok())
        try {
          // The error arrives as a stored exception, and rethrowing it is the way to learn its
          // type.
          std::rethrow_exception(o.error());
        } catch (const LocalModelError& e) {
          how = e.errorCaseDescription();
        } catch (...) {
          how = "other";
        }
      // A promise takes one value, so each wrapper can watch a single respond() call. It is set
      // before the answer is passed on, so the ending is recorded whatever the receiver does.
      ended.set_value(how);
      done(o);
    });
  }
  // Passed through unwatched: `ended` is not set by this call.
  void generate(const std::string& i, const std::string& p, OutputShape shape, long limit,
                Cancellable cancelled, Answer<StructuredAnswer> done) override {
    inner_->generate(i, p, shape, limit, cancelled, done);
  }
  std::promise<std::string> ended;

private:
  std::shared_ptr<OnDeviceStyleModel> inner_;
};

// Dates and creation time stay at their defaults, so the instructions built from this style do not
// hang on when the test runs.
PersonStyle samStyle() {
  PersonStyle style{"6F9619FF-8B86-D011-B42D-00C04FC964FF", "Sam", {}, {}};
  for (const char* text : {"Hey Jo!\nRunning a bit late today... be there by 6\nCheers\nSam",
                           "Hey!\nThe van is booked & the trailer too\nCheers\nSam"})
    style.samples.push_back({text, PersonStyle::Sample::Source::pasted, {}});
  return style;
}

const std::string take = "hey Jo can you pick up the van keys from the office tomorrow";
const std::string reply = "Can you pick up the van keys from the office tomorrow?";

class PersonStyleWriterServerTest : public test::ModelServerFixture {
protected:
  // The writer's draft; `whileAsked` runs once the server has the chat request.
  Draft write(std::function<void()> whileAsked = {}, std::shared_ptr<OnDeviceStyleModel> use = {}) {
    // Shared with the callback, which can then still set it safely if this function has already
    // been left.
    auto promise = std::make_shared<std::promise<Draft>>();
    auto future = promise->get_future();
    // Counted before the rewrite starts, so that requests from earlier calls do not satisfy the
    // wait below.
    const std::size_t before = chats().size();
    rewriteInPersonStyle(
        take, style, "Alex", clock.wallNow(), use ? use : model,
        [promise](Draft d) { promise->set_value(d); }, StyleRuntime{clock, clock, pool});
    if (whileAsked) {
      // Waiting for the request first means that `whileAsked` acts on a call in flight, not on one
      // that has yet to be sent.
      EXPECT_TRUE(waitForChats(before + 1));
      whileAsked();
    }
    return awaited(future);
  }
  // Built with the functions that make up the instructions, so these tests check that they reach
  // the server, not how they are worded.
  std::string expectedInstructions() const {
    return personInstructions(style, PersonStyleHabits::init(style), personExamples(style), "Alex");
  }

  PersonStyle style = samStyle();
};

TEST_F(PersonStyleWriterServerTest, TheRequestCarriesInstructionsPromptLimitAndTemperature) {
  answerWith(reply);
  const Draft draft = write();
  EXPECT_EQ(draft.reason, "person");
  EXPECT_EQ(draft.text, reply);
  ASSERT_EQ(chats().size(), 1u);
  const Json body = Json::parse(chats()[0].body);
  // The prompt is not the raw take: the greeting "hey Jo" is gone and the sentence starts with a
  // capital.
  const std::string prompt =
      personPrompt("Can you pick up the van keys from the office tomorrow", "Sam");
  EXPECT_EQ(body["messages"],
            (Json::array({{{"role", "system"}, {"content", expectedInstructions()}},
                          {{"role", "user"}, {"content", prompt}}})));
  // The answer's limit grows with the prompt: an estimate of 40 tokens would give 3 * 40 + 220 =
  // 340.
  EXPECT_EQ(body["max_tokens"], 3 * personTokenEstimate(prompt) + 220);
  EXPECT_EQ(body["temperature"], 0);
  EXPECT_EQ(body["model"], "tiny");
}

TEST_F(PersonStyleWriterServerTest, AStalledServerTimesOutAndItsTransferIsAborted) {
  answerWith("Too late.", true);
  auto watched = std::make_shared<WatchedModel>(model);
  auto ended = watched->ended.get_future();
  // The clock is manual, so the 25 seconds pass at once, and only after the server has the
  // request.
  const Draft draft = write([&] { clock.advanceSeconds(25); }, watched);
  // After a timeout the draft carries the take exactly as spoken, and the 25 seconds appear as
  // 25,000 milliseconds.
  EXPECT_EQ(draft, (Draft{take, Engine::onDevice, "person-timeout", true, 25000, {}}));
  // The draft alone would not show this: the model call behind it has to end too, as cancelled,
  // instead of waiting on the stalled server.
  EXPECT_EQ(awaited(ended), "cancelled");
}

TEST_F(PersonStyleWriterServerTest, ServerFailuresAndUnavailability) {
  answerWith(Reply{500, "{}"});
  EXPECT_EQ(write().reason, "person-error:LocalModelError.serverError");
  // The error type in the body decides here: this refusal gets a reason of its own instead of the
  // general server error above.
  answerWith(Reply{400, R"({"error":{"code":400,"type":"exceed_context_size_error"}})"});
  EXPECT_EQ(write().reason, "person-error:ContextWindowExceeded");
  // The server answers but does not list the wanted model, which is "not-ready". Without any
  // address, below, the reason is "not-enabled".
  serve({}, RecordingServer::modelList({"other"}));
  EXPECT_EQ(write().reason, "person-unavailable:not-ready");
  parameters.address = "";
  EXPECT_EQ(write().reason, "person-unavailable:not-enabled");
}

TEST_F(PersonStyleWriterServerTest, TheSessionPreparedAtATakesStartServesItsRewriteOnce) {
  answerWith(reply);
  InstructionCache slot;
  const auto prepared = preparePersonInstructions(style, "Alex", clock.wallNow(), *model, slot);
  // ASSERT, because `prepared` is dereferenced at the end of the test.
  ASSERT_EQ(prepared, expectedInstructions());
  EXPECT_EQ(slot.read(), prepared);
  EXPECT_EQ(model->warmInstructions(), prepared);
  ASSERT_TRUE(waitForChats(1)); // the prewarm reads the instructions only
  EXPECT_EQ(Json::parse(chats()[0].body)["messages"].size(), 1u);
  // Read after the prewarm has reached the server, so it includes the prepared session and any
  // further one shows as an increase.
  const auto sessions = model->sessionsMade();

  // A later take finds the slot filled and prepares nothing.
  EXPECT_EQ(preparePersonInstructions(style, "Alex", clock.wallNow(), *model, slot), std::nullopt);
  EXPECT_EQ(model->sessionsMade(), sessions);

  EXPECT_EQ(write().reason, "person");
  EXPECT_EQ(model->sessionsMade(), sessions) << "the rewrite did not take the prepared session";
  // Taking the session also clears the warm instructions, so the next rewrite has to make a
  // session of its own.
  EXPECT_EQ(model->warmInstructions(), std::nullopt);
  EXPECT_EQ(write().reason, "person");
  EXPECT_EQ(model->sessionsMade(), sessions + 1) << "a prepared session served twice";
  // Covers the prewarm and both rewrites: all of them open with the same system message, whichever
  // session they used.
  for (const auto& chat : chats())
    EXPECT_EQ(Json::parse(chat.body)["messages"][0]["content"], *prepared);
}

} // namespace
} // namespace orv
