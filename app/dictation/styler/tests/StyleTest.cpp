/*
 * Runs style() from request to draft with the real model client, a scripted server and a scripted
 * cloud. The fixture's manual clock serves as both clock and timer, so a budget runs out when a
 * test moves the clock and not by waiting. The table test goes through the ways a take can end and
 * checks tag, engine, text and model time for each. The others look at a single effect, such as
 * the cancelled transfer, the rounding of the time or the reuse of a warm session.
 */
#include "ModelServerFixture.h"

#include "app/dictation/styler/InstructionCache.h"
#include "app/dictation/styler/Style.h"
#include "app/dictation/text/CloudFailed.h"
#include "app/dictation/text/StylePrompts.h"
#include "platform/llm/LocalModelError.h"

using namespace orv;
using namespace orv::OnDeviceStyler;
using Json = nlohmann::json;
using orv::test::RecordingServer;

namespace {

// The backend's rewrite: records what it was asked and answers "Cloud text." or fails.
class ScriptedCloud final : public CloudRewriter {
public:
  // Kept as copies, since enhance() receives references that need not outlive the call.
  struct Call {
    std::string text;
    PocketType pocket;
    std::optional<NoteSourceContext> source;
  };
  void enhance(const std::string& text, PocketType pocket,
               const std::optional<NoteSourceContext>& source,
               std::function<void(Outcome<std::string>)> done) override {
    {
      // Calls may come from pool threads while the test thread reads the list. The lock ends
      // before done runs, so a callback that reads calls() cannot deadlock on it.
      std::lock_guard lock(mutex_);
      calls_.push_back({text, pocket, source});
    }
    // The call is recorded first, so a test woken by the answer already finds it in the list.
    done(fails ? Outcome<std::string>::failure(std::runtime_error("backend down"))
               : Outcome<std::string>::success("Cloud text."));
  }
  // Returns a copy, so the caller can go through it without the lock.
  std::vector<Call> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Read without the lock, so set it before styling starts.
  bool fails = false;

private:
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

// Forwards to the real model and keeps what each call ended with, late ones included.
class WatchedModel final : public OnDeviceStyleModel {
public:
  explicit WatchedModel(std::shared_ptr<OnDeviceStyleModel> inner) : inner_(std::move(inner)) {}
  void unavailableReason(Availability done) override { inner_->unavailableReason(done); }
  void prewarm(const std::string& instructions) override { inner_->prewarm(instructions); }
  void respond(const std::string& i, const std::string& p, long limit, Cancellable cancelled,
               Answer<std::string> done) override {
    // The callback uses this object, which therefore has to live until the inner model has
    // answered, even when the race was lost long before.
    inner_->respond(i, p, limit, cancelled, [this, done](Outcome<std::string> o) {
      // A promise takes one value, so each instance can watch one call; a second would throw.
      ended.set_value(o.ok() ? "answer" : errorName(o.error()));
      done(o);
    });
  }
  void generate(const std::string& i, const std::string& p, OutputShape shape, long limit,
                Cancellable cancelled, Answer<StructuredAnswer> done) override {
    inner_->generate(i, p, shape, limit, cancelled, [this, done](Outcome<StructuredAnswer> o) {
      ended.set_value(o.ok() ? "answer" : errorName(o.error()));
      done(o);
    });
  }
  // An exception_ptr does not show its type, so the error is rethrown and caught to find its name.
  static std::string errorName(std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const LocalModelError& error) {
      return error.errorCaseDescription();
    } catch (...) {
      return "other";
    }
  }
  std::promise<std::string> ended;

private:
  std::shared_ptr<OnDeviceStyleModel> inner_;
};

class StyleTest : public test::ModelServerFixture {
protected:
  // Styles the request; `whileAsked` runs once the model has the chat request (to move the clock
  // past the budget, say).
  Outcome<Draft> style(const Request& request, std::optional<double> budget = {},
                       std::function<void()> whileAsked = {},
                       std::shared_ptr<OnDeviceStyleModel> use = {}) {
    auto promise = std::make_shared<std::promise<Outcome<Draft>>>();
    auto future = promise->get_future();
    // The server's record grows across all the takes of a test, so the wait below has to count
    // from here.
    const std::size_t before = chats().size();
    // The cloud gets a text and pocket of its own, different from the request's, so that a test
    // can tell which of the two reached it.
    OnDeviceStyler::style(
        request, use ? use : model, budget,
        CloudRewrite{cloud, "caller's text", PocketType::email,
                     NoteSourceContext{"Mail", "com.apple.mail", {}}},
        [promise](Outcome<Draft> d) { promise->set_value(d); }, StyleRuntime{clock, clock, pool});
    if (whileAsked) {
      // The model's start time is read before its request goes out, so once the request has
      // arrived a clock step counts in full as model time. Without whileAsked there is no wait,
      // because some takes end without a model call.
      EXPECT_TRUE(waitForChats(before + 1));
      whileAsked();
    }
    return awaited(future);
  }

  std::shared_ptr<ScriptedCloud> cloud = std::make_shared<ScriptedCloud>();
};

// The full name is set because e-mails are signed with its first part: "Ana Lopez" signs as "Ana".
Request take(std::string pocket, std::string text, std::optional<std::string> destination = {}) {
  Request r;
  r.pocket = std::move(pocket);
  r.text = std::move(text);
  r.destination = std::move(destination);
  r.userName = "Ana Lopez";
  return r;
}

// The rules alone turn this note into exactly budgetAnswer, so the row with the failing server can
// expect that same text; the tag and the absent model text tell the two ways apart.
const std::string budgetNote = "um we should meet next week to go over the budget numbers";
const std::string budgetAnswer = "We should meet next week to go over the budget numbers.";
const std::string emailTake = "hi sam the quote is ready can you call me tomorrow cheers";
// Opens with "um so", which tidying would remove; pasted unchanged, it proves that the raw text
// was used.
const std::string codingTake =
    "um so the login page crashes can you fix it and don't touch the api";
const std::string socialTake = "so we finally launched the new site today";

} // namespace

TEST_F(StyleTest, EveryWayOutCarriesItsTag) {
  // How the server behaves for a row: "unlisted" and "loading" already fail the probe, while
  // "stalls", "fails" and "overflows" pass it and go wrong in the chat call. "none" leaves the
  // address empty.
  enum class Server { answers, stalls, unlisted, loading, fails, overflows, none };
  // An empty tag stands for a draft without a reason, the clean answer.
  struct Case {
    std::string tag;
    Request request;
    Server server;
    std::string answer; // what the model says
    Engine engine;
    bool fellBackToRaw;
    std::string pasted;
    // The clock stands still unless a row moves it, so an answered call takes 0 ms and a timed-out
    // one exactly its default budget: 3000 for the coding prompt, 2000 for the e-mail. No value
    // means that the draft reports no model time.
    std::optional<std::int64_t> modelMilliseconds;
    std::optional<std::string> modelText;
  } cases[] = {
      // clang-format off
      {"unavailable:not-enabled", take("note", ""), Server::none, "",
       Engine::cloud, false, "Cloud text.", {}, {}},
      {"unavailable:not-ready", take("note", budgetNote), Server::loading, "",
       Engine::cloud, false, "Cloud text.", {}, {}},
      {"unavailable:not-ready", take("note", budgetNote), Server::unlisted, "",
       Engine::cloud, false, "Cloud text.", {}, {}},
      {"empty", take("note", " ... !? "), Server::answers, "",
       Engine::onDevice, true, " ... !? ", {}, {}},
      {"too-long", take("note", std::string(6000, 'w')), Server::answers, "",
       Engine::cloud, false, "Cloud text.", {}, {}},
      {"context-window", take("note", budgetNote), Server::overflows, "",
       Engine::cloud, false, "Cloud text.", {}, {}},
      // Eight words after the opener is dropped; nine go to the model.
      {"rules:short", take("text", "um yeah so can you call me back tonight or tomorrow"),
       Server::answers, "",
       Engine::onDevice, false, "Can you call me back tonight or tomorrow?", {}, {}},
      {"", take("text", "yeah so can you call me back tonight or tomorrow morning"),
       Server::answers, "Can you call me back tonight or tomorrow morning?",
       Engine::onDevice, false, "Can you call me back tonight or tomorrow morning?", 0,
       "Can you call me back tonight or tomorrow morning?"},
      {"", take("note", budgetNote), Server::answers, budgetAnswer,
       Engine::onDevice, false, budgetAnswer, 0, budgetAnswer},
      {"guard:name-added", take("list", "buy milk eggs and bread"), Server::answers,
       R"({"heading":"","items":["Buy milk","Call Steve"]})",
       Engine::onDevice, true, "buy milk eggs and bread", 0, "-> Buy milk\n-> Call Steve"},
      {"rule-tidy:guard:name-added", take("note", "um we should meet dave next week"),
       Server::answers, "Dave and Kelly should meet next week.",
       Engine::onDevice, false, "We should meet Dave next week.", 0,
       "Dave and Kelly should meet next week."},
      {"timeout", take("text", codingTake, "Claude Code: a Coding PROMPT for the agent"),
       Server::stalls, "",
       Engine::onDevice, true, codingTake, 3000, {}},
      {"rule-tidy:timeout", take("email", emailTake), Server::stalls, "",
       Engine::onDevice, false,
       "Hi Sam,\n\nThe quote is ready. Can you call me tomorrow?\n\nCheers,\nAna", 2000, {}},
      {"error:LocalModelError.serverError", take("social", socialTake), Server::fails, "",
       Engine::onDevice, true, socialTake, 0, {}},
      {"rule-tidy:error:LocalModelError.serverError", take("note", budgetNote), Server::fails, "",
       Engine::onDevice, false, budgetAnswer, 0, {}},
      // clang-format on
  };
  // The rows share one server, cloud and model, so each sets the address and script it needs. The
  // first row has an empty text yet expects "unavailable:not-enabled", which fixes the order:
  // availability is asked before the text is looked at.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // The client reads these parameters through a callback, so changing them here takes effect
    // without building a new client.
    parameters.address = c.server == Server::none ? "" : address();
    const double budget = defaultBudget(c.request);
    switch (c.server) {
    case Server::answers:
    case Server::none:
      answerWith(c.answer);
      break;
    // The reply is held back, so the race can end only through the clock step below.
    case Server::stalls:
      answerWith("Too late.", true);
      break;
    case Server::unlisted:
      serve({}, RecordingServer::modelList({"other"}));
      break;
    // Here the model list itself answers 503, so the take never gets as far as a chat request.
    case Server::loading:
      serve({}, Reply{503, R"({"error":{"message":"Loading model"}})"});
      break;
    case Server::fails:
      answerWith(Reply{500, "{}"});
      break;
    case Server::overflows:
      answerWith(Reply{400, R"({"error":{"code":400,"type":"exceed_context_size_error"}})"});
      break;
    }
    // The cloud's list keeps growing from row to row, so each row checks the difference.
    const std::size_t cloudCalls = cloud->calls().size();
    // Only a stalled row moves the clock, by the whole default budget, which is just enough to set
    // off the timer.
    const auto outcome = style(c.request, {},
                               c.server == Server::stalls
                                   ? std::function<void()>([&] { clock.advanceSeconds(budget); })
                                   : std::function<void()>());
    const Draft draft = outcome.get();
    EXPECT_EQ(draft.reason.value_or(""), c.tag);
    EXPECT_EQ(draft.engine, c.engine);
    EXPECT_EQ(draft.fellBackToRaw, c.fellBackToRaw);
    EXPECT_EQ(draft.text, c.pasted);
    EXPECT_EQ(draft.modelMilliseconds, c.modelMilliseconds);
    EXPECT_EQ(draft.modelText, c.modelText);
    EXPECT_EQ(cloud->calls().size() - cloudCalls, c.engine == Engine::cloud ? 1u : 0u);
  }
  // The cloud always got the caller's own inputs.
  for (const auto& call : cloud->calls()) {
    EXPECT_EQ(call.text, "caller's text");
    EXPECT_EQ(call.pocket, PocketType::email);
    EXPECT_EQ(call.source->appName, "Mail");
  }
}

// The draft is ready as soon as the timer fires, but the transfer ends later and on its own. The
// watched model reports that end, which shows that the cancel signal reached the HTTP call.
TEST_F(StyleTest, ALostRaceCancelsTheModelsTransfer) {
  answerWith("Too late.", true);
  auto watched = std::make_shared<WatchedModel>(model);
  // Taken before styling starts, while no callback can be using the promise yet.
  auto ended = watched->ended.get_future();
  const auto draft =
      style(
          take("list", "buy milk eggs and bread"), 0.5, [&] { clock.advanceSeconds(0.5); }, watched)
          .get();
  EXPECT_EQ(draft.reason, "timeout");
  EXPECT_EQ(draft.modelMilliseconds, 500); // an explicit budget is used as it is
  // Without the cancellation the held reply would keep the transfer open and this wait would run
  // out.
  EXPECT_EQ(awaited(ended), "cancelled");
}

TEST_F(StyleTest, ModelTimeIsCutToWholeMilliseconds) {
  answerWith("Just checking the quote is ready.", true);
  // An e-mail has a budget of 2 s, so at 1.2349 s the answer still wins the race. The clock moves
  // before the reply is released, so the time is already final when the answer is measured.
  const auto draft = style(take("email", "just checking the quote is ready"), {}, [&] {
                       clock.advance(std::chrono::microseconds(1'234'900));
                       server.release();
                     }).get();
  EXPECT_EQ(draft.reason, std::nullopt);
  EXPECT_EQ(draft.modelMilliseconds, 1234);
  // The take had no sign-off of its own; putting the frame back adds one with the user's name.
  EXPECT_EQ(draft.text, "Just checking the quote is ready.\n\nCheers,\nAna");
}

// One unbroken word of 6000 letters is not empty but does not fit the context window, so the take
// goes to the cloud, which then fails.
TEST_F(StyleTest, ACloudFailureIsThrownWithTheTagThatSentTheTakeThere) {
  cloud->fails = true;
  const auto outcome = style(take("note", std::string(6000, 'w')));
  ASSERT_TRUE(outcome.failedWith<CloudFailed>());
  try {
    outcome.get();
  } catch (const CloudFailed& failed) {
    EXPECT_EQ(failed.reason, "too-long");
    // The cloud's own error stays inside, next to the tag, so a caller can report both.
    EXPECT_THROW(std::rethrow_exception(failed.underlying), std::runtime_error);
  }
  // The size is checked before the model call, so no chat request went out.
  EXPECT_TRUE(chats().empty());
}

TEST_F(StyleTest, APrewarmedTakeProbesOnceAndUsesTheWarmSession) {
  const Request request = take("note", budgetNote);
  // The instructions have to be the very ones style() will pass for this request; others would
  // leave the warm session unused.
  model->prewarm(systemPrompt(request));
  // Makes the prewarm the first recorded chat, so that chats().at(1) below is the take's own call.
  ASSERT_TRUE(waitForChats(1));
  answerWith("We should meet next week to go over the budget numbers.");
  const auto draft = style(request).get();
  EXPECT_EQ(draft.reason, std::nullopt);
  // The availability question of the take reuses the probe made for the prewarm.
  EXPECT_EQ(probes(), 1u);
  EXPECT_EQ(model->sessionsMade(), 1u);
  const Json sent = Json::parse(chats().at(1).body);
  EXPECT_EQ(sent["messages"][0]["content"], systemPrompt(request));
  // The model is given the tidied text: the "um" is gone, but nothing has been capitalised yet.
  EXPECT_EQ(sent["messages"][1]["content"],
            userMessage("we should meet next week to go over the budget numbers"));
}

// The answer is untidy on purpose: the heading gains its capital and colon, and "- pick up the
// permit by 8." loses its dash and full stop to become "-> Pick up the permit by 8".
TEST_F(StyleTest, StructuredShapesArePastedAsText) {
  answerWith(R"({"heading":"tomorrow","items":["call Dave","- pick up the permit by 8."]})");
  const auto draft =
      style(take("list", "tomorrow I need to call Dave and pick up the permit by 8")).get();
  EXPECT_EQ(draft.reason, std::nullopt);
  EXPECT_EQ(draft.text, "Tomorrow:\n-> Call Dave\n-> Pick up the permit by 8");
}

TEST(InstructionCache, OneSlotForTheProcess) {
  // Comparing addresses shows that both calls return the same object, not merely equal ones.
  EXPECT_EQ(&instructionCache(), &instructionCache());
  // A separate slot, so the test leaves the process-wide one untouched.
  InstructionCache slot;
  EXPECT_EQ(slot.read(), std::nullopt);
  slot.write("Rules.");
  EXPECT_EQ(slot.read(), "Rules.");
  // A second write replaces the first; the slot keeps no history.
  slot.write("Other rules.");
  EXPECT_EQ(slot.read(), "Other rules.");
}
