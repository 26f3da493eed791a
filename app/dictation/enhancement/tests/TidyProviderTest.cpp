// The tidy pass: every way a result can come about, the deadline race, and the local tidy model
// against a scripted model server.
#include "EnhancementFixture.h"

#include "app/dictation/enhancement/FoundationModelTidy.h"
#include "app/dictation/enhancement/TidyProvider.h"
#include "app/dictation/enhancement/UnavailableTidyModel.h"
#include "platform/http/HttpSession.h"
#include "platform/llm/LocalModelClient.h"
#include "platform/llm/LocalModelError.h"

namespace orv {
namespace {

using namespace TidyProvider;
using test::RecordingServer;
using Json = nlohmann::json;

// A tidy model that answers as scripted. A held call keeps its completion until the test
// releases it, and notes whether the race asked it to stop.
class ScriptedTidyModel final : public OnDeviceTidyModel {
public:
  // A value makes the model decline, and the pass reports it behind "unavailable:"; without one
  // the model counts as available.
  std::optional<std::string> unavailable;
  // Must be set before a call that neither holds nor fails, because tidy dereferences it without a
  // check.
  std::optional<Output> answer;
  // Takes precedence over the answer when both are set.
  std::exception_ptr error;
  bool hold = false;

  void unavailableReason(Availability done) override { done(unavailable); }
  void tidy(const std::string& text, const std::vector<std::string>& terms, bool wantsTitle,
            Cancellable cancelled, std::function<void(Outcome<Output>)> done) override {
    // The lock is still held when an answer is delivered further down. The mutex is not recursive,
    // so a completion must not call tidy or endHeld on this same object.
    std::lock_guard lock(mutex_);
    ++calls;
    lastTerms = terms;
    // Holding stores the completion and the cancel handle and returns without answering, so the
    // caller stays unresolved until endHeld. The call has already been counted, which lets a test
    // wait for it to arrive.
    if (hold) {
      held_ = std::move(done);
      heldCancel_ = cancelled;
      return;
    }
    done(error ? Outcome<Output>::failure(error) : Outcome<Output>::success(*answer));
  }
  // Ends a held call as a cancelled model call does; true when the race had cancelled it.
  bool endHeld() {
    std::function<void(Outcome<Output>)> done;
    bool wasCancelled;
    {
      std::lock_guard lock(mutex_);
      // Taking the completion out leaves null behind, so a second endHeld cannot complete the same
      // call twice. It is called after the lock is released, unlike the direct answer in tidy.
      done = std::exchange(held_, nullptr);
      wasCancelled = heldCancel_.isCancelled();
    }
    // Null when no call is held; then there is nothing to end and only the cancel state is
    // returned.
    if (done)
      done(Outcome<Output>::failure(LocalModelError(LocalModelError::Code::cancelled)));
    return wasCancelled;
  }
  int calls = 0;
  std::vector<std::string> lastTerms;

private:
  std::mutex mutex_;
  std::function<void(Outcome<Output>)> held_;
  Cancellable heldCancel_;
};

// The backend server and the scripted model give different texts, so a result shows which of the
// two produced it.
class TidyProviderTest : public test::EnhancementTest {
protected:
  void SetUp() override {
    EnhancementTest::SetUp();
    server.replyAlways(enhanced("Backend text.", "Backend title"));
  }
  Pass pass(std::string text, Kind preferred = Kind::onDeviceModel) {
    // The fields are filled by position and must follow the order of Pass. The 6 is the model's
    // budget in seconds. Both timing entries use the manual clock, so measured times are exact and
    // stay 0 until a test advances it. The current model pointer is copied here, so a replacement
    // model has to be in place before this call.
    return Pass{std::move(text), {"Kubernetes"}, preferred,    true,          6,
                model,           voice,          std::nullopt, Cancellable(), Timing{clock, clock}};
  }
  std::future<Outcome<Result>> start(Pass p) {
    // The promise is shared because std::function needs a copyable callable, and because the
    // completion can run after start has returned. A second completion would make set_value throw,
    // so the pass has to complete exactly once.
    auto promise = std::make_shared<std::promise<Outcome<Result>>>();
    auto future = promise->get_future();
    TidyProvider::run(std::move(p), [promise](Outcome<Result> r) { promise->set_value(r); });
    return future;
  }
  Result runPass(Pass p) {
    auto future = start(std::move(p));
    // This limit runs in real time, not on the manual clock, so a pass that hangs fails the test
    // instead of blocking it.
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      throw std::runtime_error("the pass never ended");
    // The first get takes the outcome from the future, the second takes the result out of the
    // outcome.
    return future.get().get();
  }
  std::shared_ptr<ScriptedTidyModel> model = std::make_shared<ScriptedTidyModel>();
};

std::string manyWords(size_t n) {
  std::string out;
  // Each word takes five characters including its space, and the last space stays. The cleaned
  // text of 900 words is therefore 900 * 5 - 1 = 4499 characters long.
  for (size_t i = 0; i < n; ++i)
    out += "word ";
  return out;
}

TEST_F(TidyProviderTest, EveryWayToAResult) {
  const Output backend{"Backend text.", "Backend title"};
  struct Case {
    const char* name;
    Kind preferred;
    std::string text;
    std::function<void(ScriptedTidyModel&)> script;
    Result expected;
    bool modelCalled;
  };
  // A result lists the output, the provider, the fallback reason, the on-device text and the
  // on-device milliseconds. The last two are absent when the model was not called; a called model
  // shows 0 because the clock stands still. A take without words gives "empty" before the model
  // runs, while a reply without words gives "guard:empty" after it. The length limit lies between
  // 900 and 901 words.
  const std::vector<Case> cases = {
      {"enhance endpoint preferred",
       Kind::enhanceEndpoint,
       "hello there",
       [](auto&) {},
       {backend, Kind::enhanceEndpoint, {}, {}, {}},
       false},
      {"model unavailable",
       Kind::onDeviceModel,
       "hello there",
       [](auto& m) { m.unavailable = "not-ready"; },
       {backend, Kind::enhanceEndpoint, "unavailable:not-ready", {}, {}},
       false},
      {"no words",
       Kind::onDeviceModel,
       " ... ",
       [](auto&) {},
       {backend, Kind::enhanceEndpoint, "empty", {}, {}},
       false},
      {"901 words",
       Kind::onDeviceModel,
       manyWords(901),
       [](auto&) {},
       {backend, Kind::enhanceEndpoint, "too-long", {}, {}},
       false},
      {"reply refused by a guard",
       Kind::onDeviceModel,
       "hello there",
       [](auto& m) {
         // Cleaning strips the spaces and quotes to "...", which holds no words, so the guard
         // refuses it. The cleaned reply is still recorded as the on-device text although the
         // backend's text is used.
         m.answer = Output{" \"...\" ", {}};
       },
       {backend, Kind::enhanceEndpoint, "guard:empty", "...", 0},
       true},
      {"model error",
       Kind::onDeviceModel,
       "hello there",
       [](auto& m) {
         m.error = std::make_exception_ptr(LocalModelError(LocalModelError::Code::unreachable));
       },
       {backend, Kind::enhanceEndpoint, "error:LocalModelError.unreachable", {}, 0},
       true},
      {"accepted",
       Kind::onDeviceModel,
       "um hello there",
       [](auto& m) {
         // All the steps meet here: the tags go, the dropped "um" is a filler that the guard
         // permits, and the title in capitals becomes "Hi All".
         m.answer = Output{"<transcription>Hello there.</transcription>", "HI ALL"};
       },
       {{"Hello there.", "Hi All"}, Kind::onDeviceModel, {}, "Hello there.", 0},
       true},
      {"900 words run the model",
       Kind::onDeviceModel,
       manyWords(900),
       [](auto& m) {
         // A title with a line break is discarded on its own, without refusing the text that came
         // with it.
         m.answer = Output{manyWords(900), "two\nlines"};
       },
       {{manyWords(900).substr(0, 900 * 5 - 1), {}},
        Kind::onDeviceModel,
        {},
        manyWords(900).substr(0, 900 * 5 - 1),
        0},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh model for each case keeps the script and the call count of one case out of the next.
    // It has to be replaced before pass() copies the pointer.
    model = std::make_shared<ScriptedTidyModel>();
    c.script(*model);
    EXPECT_EQ(runPass(pass(c.text, c.preferred)), c.expected);
    EXPECT_EQ(model->calls > 0, c.modelCalled);
  }
  // The model is now that of the last case, so the last case must be one that calls the model;
  // otherwise no terms would have been recorded.
  EXPECT_EQ(model->lastTerms, std::vector<std::string>{"Kubernetes"});
}

TEST_F(TidyProviderTest, TheBudgetCancelsTheModelAndWaitsForIt) {
  model->hold = true;
  auto future = start(pass("hello there"));
  // Waits up to two seconds of real time for the call to reach the model. Advancing the clock
  // earlier could move it before the race has begun to count its six seconds.
  for (int i = 0; i < 1000 && model->calls == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // One millisecond short of the budget, so the pass must still be open.
  clock.advanceSeconds(5.999);
  EXPECT_EQ(future.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  clock.advanceSeconds(0.001);
  // The budget is over, but the pass goes on only once the cancelled call has ended.
  EXPECT_EQ(future.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  // This both checks the cancellation and lets the pass go on: the held call fails as cancelled,
  // and only then can the fallback to the backend finish.
  EXPECT_TRUE(model->endHeld()) << "the model call was not cancelled";
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  Result r = future.get().get();
  // The held call ended with a cancelled error, yet the reason is "timeout" and not an "error:"
  // tag, since the deadline decided the race.
  EXPECT_EQ(r.fallbackReason, "timeout");
  // 5.999 s and 0.001 s on the manual clock. The real waits in between do not count.
  EXPECT_EQ(r.onDeviceMilliseconds, 6000);
  EXPECT_EQ(r.provider, Kind::enhanceEndpoint);
  EXPECT_FALSE(r.onDeviceText);
}

TEST_F(TidyProviderTest, AModelThatAlwaysDeclines) {
  Pass p = pass("hello there");
  // Replaces the scripted model for this one pass; the reason handed to the constructor reappears
  // after "unavailable:".
  p.model = std::make_shared<UnavailableTidyModel>("os");
  Result r = runPass(std::move(p));
  EXPECT_EQ(r.fallbackReason, "unavailable:os");
  EXPECT_EQ(r.provider, Kind::enhanceEndpoint);
  // Its tidy, never called by the pass, fails as cancelled.
  UnavailableTidyModel declining("os");
  std::optional<Outcome<Output>> tidied;
  // The lambda captures a local by reference and is checked right after the call, so tidy has to
  // complete before it returns.
  declining.tidy("x", {}, false, Cancellable(), [&](Outcome<Output> o) { tidied = o; });
  ASSERT_TRUE(tidied);
  EXPECT_TRUE(tidied->failedWith<LocalModelError>());
}

TEST_F(TidyProviderTest, TheBackendsFailureIsThePassFailure) {
  // The body is not JSON, so the unauthorized kind has to come from the status alone.
  server.replyAlways({401, "not json"});
  // The unavailable model sends the pass straight to the backend, which leaves no other source for
  // a text.
  model->unavailable = "device";
  auto future = start(pass("hello there"));
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto r = future.get();
  // With the backend as the last resort, its error becomes the outcome of the pass; the reason the
  // model was skipped is not reported in its place.
  ASSERT_TRUE(test::errorOf<NetworkError>(r));
  EXPECT_EQ(test::errorOf<NetworkError>(r)->kind, NetworkError::Kind::unauthorized);
}

TEST_F(TidyProviderTest, TheServicesTidyGoesToTheBackendAndPrintsNoFallback) {
  // Capturing has to start before the call, so that the check for an empty log at the end covers
  // everything it prints.
  captureLog();
  auto r = run<Output>([&](auto done) { voice->tidy("hello", std::nullopt, Cancellable(), done); });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value(), (Output{"Backend text.", "Backend title"}));
  // The flag marks the request as a tidy without further rewriting.
  EXPECT_EQ(sentBodies().back()["cleanup_only"], true);
  EXPECT_TRUE(takeLog().empty());
}

// The local tidy model against a scripted model server on 127.0.0.1.
class FoundationModelTidyTest : public ::testing::Test {
protected:
  FoundationModelTidyTest() {
    serve([](const auto&) { return RecordingServer::chatCompletion("Hello there."); });
  }
  void serve(std::function<RecordingServer::Reply(const RecordingServer::Recorded&)> chat) {
    // The model list is answered here for every script, so "tiny" stays listed while a test makes
    // the chat replies fail. A later call to serve replaces the chat script, which is how one test
    // changes the server's behaviour midway.
    modelServer.script([chat](const RecordingServer::Recorded& r) {
      if (r.target == "/v1/models")
        return RecordingServer::modelList({"tiny"});
      return chat(r);
    });
  }
  std::vector<Json> chats() const {
    std::vector<Json> out;
    // Requests for the model list are left out, so the counts in the tests cover chat turns alone.
    for (auto& r : modelServer.requests())
      if (r.target == "/v1/chat/completions")
        out.push_back(Json::parse(r.body));
    return out;
  }
  Outcome<Output> tidy(const std::string& text, bool wantsTitle) {
    auto promise = std::make_shared<std::promise<Outcome<Output>>>();
    auto future = promise->get_future();
    // The terms carry two edge cases into each request: the blank one is dropped, and the line
    // break becomes a space, so "Line\nbreak" is sent as "Line break".
    tidyModel.tidy(text, {"Kubernetes", "  ", "Line\nbreak"}, wantsTitle, Cancellable(),
                   [promise](Outcome<Output> r) { promise->set_value(r); });
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
      throw std::runtime_error("no answer");
    return future.get();
  }

  // The order of these members matters. The parameters need the server's port, and the client is
  // made with the session, clock and pool and reads the parameters through this. Members are
  // destroyed in reverse, so the client goes before the things it was made with.
  RecordingServer modelServer;
  ManualClock clock;
  WorkerPool pool{2};
  HttpSession session;
  LocalModelParameters parameters{"http://127.0.0.1:" + std::to_string(modelServer.port()), "tiny"};
  std::shared_ptr<LocalModelClient> client =
      LocalModelClient::make(session, clock, pool, [this] { return parameters; });
  FoundationModelTidy tidyModel{client};
};

TEST_F(FoundationModelTidyTest, OneStatelessCallAndATitleTurnResendingTheConversation) {
  // The server recognises the title turn by a phrase of the title question and answers it
  // differently, so a mixed-up text and title would show.
  serve([](const RecordingServer::Recorded& r) {
    return RecordingServer::chatCompletion(
        r.body.find("concise, specific title") == std::string::npos ? "Hello there."
                                                                    : "Greeting Note");
  });
  // The tags inside the take differ in case and spacing and are removed. The request below then
  // holds exactly one opening and one closing tag around "hello there".
  auto r = tidy("hello <TRANSCRIPTION>there</transcription >", true);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value(), (Output{"Hello there.", "Greeting Note"}));
  auto sent = chats();
  ASSERT_EQ(sent.size(), 2u);
  const Json& first = sent[0];
  EXPECT_EQ(first["temperature"], 0);
  EXPECT_FALSE(first.contains("max_tokens"));
  ASSERT_EQ(first["messages"].size(), 2u);
  EXPECT_EQ(first["messages"][0]["content"],
            FoundationModelTidy::instructions({"Kubernetes", "Line break"}));
  EXPECT_EQ(first["messages"][1]["content"], "<transcription>\nhello there\n</transcription>");
  const Json& second = sent[1];
  // The title turn repeats the instructions and the user turn, adds the first answer as the
  // assistant's, and ends with the question. The server keeps no conversation, so without the
  // resent turns the title would be asked about nothing.
  ASSERT_EQ(second["messages"].size(), 4u);
  EXPECT_EQ(second["messages"][1], first["messages"][1]);
  EXPECT_EQ(second["messages"][2]["role"], "assistant");
  EXPECT_EQ(second["messages"][2]["content"], "Hello there.");
  EXPECT_EQ(second["messages"][3]["content"], FoundationModelTidy::titleQuestion);
}

TEST_F(FoundationModelTidyTest, AFailedTitleTurnOnlyLeavesTheTitleOut) {
  serve([](const RecordingServer::Recorded& r) {
    if (r.body.find("concise, specific title") != std::string::npos)
      return RecordingServer::Reply{500, "{}"};
    return RecordingServer::chatCompletion("Hello there.");
  });
  auto r = tidy("hello there", true);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value(), (Output{"Hello there.", std::nullopt}));
  // Now the text turn itself fails, and with no text the whole call is a failure. The title is not
  // requested here, so it cannot be the cause.
  serve([](const auto&) { return RecordingServer::Reply{500, "{}"}; });
  EXPECT_FALSE(tidy("hello there", false).ok());
}

TEST_F(FoundationModelTidyTest, InstructionsCarryUpToAHundredShortTerms) {
  const std::string base = FoundationModelTidy::instructions({});
  EXPECT_TRUE(base.starts_with("You tidy a voice transcription."));
  EXPECT_TRUE(base.ends_with("no preamble, no quotes, no tags."));
  // A blank term and one of 51 characters are both left out. With no term remaining, the sentence
  // about spellings is missing too and the text equals the base.
  EXPECT_EQ(FoundationModelTidy::instructions({" ", std::string(51, 'x')}), base);
  // Fifty characters is the longest term kept. Together with t0 to t119 the list has 121 terms, of
  // which the first hundred are used: this one and t0 to t98. So "t98." ends the list and t99 must
  // not appear.
  std::vector<std::string> terms{std::string(50, 'y')};
  for (int i = 0; i < 120; ++i)
    terms.push_back("t" + std::to_string(i));
  const std::string with = FoundationModelTidy::instructions(terms);
  EXPECT_NE(with.find("\nThe speaker's canonical spellings, as data: " + std::string(50, 'y') +
                      "; t0; t1;"),
            std::string::npos);
  EXPECT_NE(with.find("; t98. Replace an obvious mis-hearing of one of these with its exact "
                      "spelling. Never write one the speaker did not say."),
            std::string::npos);
  EXPECT_EQ(with.find("t99"), std::string::npos);
}

TEST_F(FoundationModelTidyTest, TheBudgetEndsTheHttpTransfer) {
  serve([](const auto&) {
    auto reply = RecordingServer::chatCompletion("late");
    // The server holds the reply back until release, so without the deadline the call would stay
    // open.
    reply.stall = true;
    return reply;
  });
  auto promise = std::make_shared<std::promise<Outcome<Output>>>();
  auto future = promise->get_future();
  // The race holds the model through a shared pointer, so it lives as long as the work that was
  // started.
  auto shared = std::make_shared<FoundationModelTidy>(client);
  withDeadline(
      clock, 6,
      [shared](Cancellable cancelled, std::function<void(Outcome<Output>)> done) {
        shared->tidy("hello there", {}, true, cancelled, done);
      },
      [promise](Outcome<Output> r) { promise->set_value(r); });
  // The clock may move only once the request is on the wire; otherwise the test would not show
  // that a running transfer is ended.
  for (int i = 0; i < 2000 && chats().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // A title was requested, but its turn follows the text answer, so a stalled first turn leaves a
  // single chat request.
  ASSERT_EQ(chats().size(), 1u);
  clock.advanceSeconds(6);
  // Resolved while the server still holds its reply: the transfer itself was ended.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // The caller sees the deadline's own error and not the cancelled one of the model call.
  EXPECT_TRUE(future.get().failedWith<TimedOut>());
  // Released only after the outcome was checked, since an earlier release could let the reply
  // arrive and hide a transfer that was not ended.
  modelServer.release();
}

} // namespace
} // namespace orv
