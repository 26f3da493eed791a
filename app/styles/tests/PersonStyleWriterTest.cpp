// The person style writer: every way out with its reason tag and fields, the reply budget, the
// 25-second race on a manual clock, and the assembly of greeting, opening line and sign-off.
#include "app/styles/PersonStyleWriter.h"

#include "app/dictation/corrections/SpokenCorrections.h"
#include "app/dictation/text/ContextWindowExceeded.h"
#include "app/styles/text/PersonLines.h"
#include "app/styles/text/PersonPrompt.h"
#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <mutex>

namespace orv {
namespace {

using namespace OnDeviceStyler;

// A model that answers as scripted, synchronously, or holds the answer until the test gives it.
class ScriptedPersonModel final : public OnDeviceStyleModel {
public:
  // Keeps the whole request, with its cancel flag and its callback, so a test can look at what was
  // asked, see whether the call was stopped, or answer it much later.
  struct Call {
    std::string instructions, prompt;
    long limit = 0;
    Cancellable cancelled;
    Answer<std::string> done;
  };
  std::optional<std::string> unavailable;
  std::optional<Outcome<std::string>> answer; // none: the call waits
  std::vector<Call> calls;

  // Answers inside the call, as respond does when an answer is scripted, so a whole rewrite can
  // finish before write returns.
  void unavailableReason(Availability done) override { done(unavailable); }
  void prewarm(const std::string&) override {}
  void respond(const std::string& instructions, const std::string& prompt, long limit,
               Cancellable cancelled, Answer<std::string> done) override {
    // Recorded before it is answered: done may finish the whole rewrite at once, and the test
    // still finds the request in calls.
    calls.push_back({instructions, prompt, limit, cancelled, done});
    if (answer)
      done(*answer);
  }
  // The style writer asks for plain text through respond. A request for a structured answer would
  // fail here at once.
  void generate(const std::string&, const std::string&, OutputShape, long, Cancellable,
                Answer<StructuredAnswer> done) override {
    done(Outcome<StructuredAnswer>::failure(std::runtime_error("no shapes")));
  }
};

const PersonStyle sam{"6F9619FF-8B86-D011-B42D-00C04FC964FF", "Sam", {}, {}};

class PersonStyleWriterTest : public ::testing::Test {
protected:
  // Runs the writer; the draft, once it came.
  std::optional<Draft> write(const std::string& take, const PersonStyle& style = sam) {
    // Only the drafts are cleared, not the model's calls, so a second write in the same test adds
    // its request as calls[1].
    drafts.clear();
    // One manual clock fills all three places of the runtime, so time stands still during a
    // rewrite unless the test moves it.
    rewriteInPersonStyle(
        take, style, "Alex", clock.wallNow(), model, [this](Draft d) { drafts.push_back(d); },
        StyleRuntime{clock, clock, clock});
    // More than one draft for a take is an error. None means that the model is still holding the
    // call, and write then returns nullopt.
    EXPECT_LE(drafts.size(), 1u);
    return drafts.empty() ? std::nullopt : std::optional<Draft>(drafts.back());
  }

  ManualClock clock;
  std::shared_ptr<ScriptedPersonModel> model = std::make_shared<ScriptedPersonModel>();
  std::vector<Draft> drafts;
};

// Has a filler, a greeting to Sam and a spoken correction. The model should be asked only about
// the rest, with Wednesday in place of Tuesday.
const std::string keysTake =
    "um hey Sam can you pick up the van keys on Tuesday no wait Wednesday from the office";

TEST_F(PersonStyleWriterTest, EveryWayOutCarriesItsTag) {
  const std::string corrected = applySpokenSelfCorrections(keysTake);
  // Without a real correction in the take, the fallback checks below could not tell the corrected
  // text from the raw one.
  ASSERT_NE(corrected, keysTake) << "the take should hold a self-correction";
  const std::string reply = "Can you pick up the van keys on Wednesday from the office?";
  const Outcome<std::string> replied = Outcome<std::string>::success(reply);
  // A row that never reaches the model has called false and no time or model text. A row that
  // reaches it has 0 milliseconds, because the clock does not move. In the too-long row the body
  // is 6508 bytes, about 2170 tokens at 3 bytes each; with 1400 for the reply and 120 more that is
  // 3690, and the instructions take the sum past 4096.
  struct Case {
    std::string tag;
    std::string take;
    std::optional<std::string> unavailable;
    std::optional<Outcome<std::string>> answer;
    bool called;
    std::optional<std::int64_t> modelMilliseconds;
    std::optional<std::string> modelText;
  } cases[] = {
      {"person-unavailable:not-ready", keysTake, "not-ready", replied, false, {}, {}},
      // Availability comes before the empty test.
      {"person-unavailable:not-enabled", "?! ...", "not-enabled", replied, false, {}, {}},
      {"empty", "?! ...", {}, replied, false, {}, {}},
      {"person-empty-body", "um, hey Sam", {}, replied, false, {}, {}},
      {"person-too-long", "can you " + std::string(6500, 'x'), {}, replied, false, {}, {}},
      {"person-error:ContextWindowExceeded",
       keysTake,
       {},
       Outcome<std::string>::failure(ContextWindowExceeded{}),
       true,
       0,
       {}},
      // The raw reply is kept when nothing is left of it.
      {"person-empty",
       keysTake,
       {},
       Outcome<std::string>::success("Hi Sam!\nCheers,\nAlex"),
       true,
       0,
       "Hi Sam!\nCheers,\nAlex"},
      // The cleaned reply is kept when the checks refuse it.
      {"person-guard:number-added",
       keysTake,
       {},
       Outcome<std::string>::success(
           "\"Can you pick up the van keys on Wednesday at 10 from the office?\""),
       true,
       0,
       "Can you pick up the van keys on Wednesday at 10 from the office?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // The model is shared by the rows, so its availability, answer and recorded calls are all set
    // again for each one.
    model->unavailable = c.unavailable;
    model->answer = c.answer;
    model->calls.clear();
    const auto draft = write(c.take);
    ASSERT_TRUE(draft);
    // A fallback carries the take after its spoken self-corrections.
    EXPECT_EQ(*draft, (Draft{applySpokenSelfCorrections(c.take), Engine::onDevice, c.tag, true,
                             c.modelMilliseconds, c.modelText}));
    // The early ways out must not cost a model call: the rows for availability, empty text and
    // length expect none.
    EXPECT_EQ(model->calls.size(), c.called ? 1u : 0u);
  }

  // The one way in: the cleaned reply, timed, with what the model was asked.
  model->unavailable.reset();
  model->answer = replied;
  model->calls.clear();
  const auto draft = write(keysTake);
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->reason, "person");
  EXPECT_FALSE(draft->fellBackToRaw);
  EXPECT_EQ(draft->engine, Engine::onDevice);
  EXPECT_EQ(draft->modelMilliseconds, 0);
  EXPECT_EQ(draft->text, reply); // short: no greeting or sign-off
  EXPECT_EQ(draft->modelText, reply);
  ASSERT_EQ(model->calls.size(), 1u);
  const auto& call = model->calls[0];
  const PersonStyleHabits habits = PersonStyleHabits::init(sam);
  EXPECT_EQ(call.instructions, personInstructions(sam, habits, {}, "Alex"));
  // Filler and greeting are gone, the correction is applied and the first letter is a capital. The
  // name is passed on its own.
  EXPECT_EQ(call.prompt,
            personPrompt("Can you pick up the van keys on Wednesday from the office", "Sam"));
  // The prompt is short enough for the plain formula. The cap of 1400 would take over from 394
  // tokens, where 3 × 394 + 220 = 1402.
  EXPECT_EQ(call.limit, 3 * personTokenEstimate(call.prompt) + 220);
}

TEST_F(PersonStyleWriterTest, TheModelHas25SecondsAndItsTimeIsTruncated) {
  const std::string corrected = applySpokenSelfCorrections(keysTake);
  // No answer is scripted in this test, so the model holds the call and no draft comes yet.
  ASSERT_FALSE(write(keysTake));
  ASSERT_EQ(model->calls.size(), 1u);
  // One nanosecond before the limit nothing may happen; the next step lands on exactly 25 seconds
  // and must end the wait.
  clock.advance(seconds(25) - std::chrono::nanoseconds(1));
  EXPECT_TRUE(drafts.empty());
  clock.advance(std::chrono::nanoseconds(1));
  ASSERT_EQ(drafts.size(), 1u);
  // The fallback reports the full 25000 milliseconds and has no model text, since no reply came.
  EXPECT_EQ(drafts[0], (Draft{corrected, Engine::onDevice, "person-timeout", true, 25000, {}}));
  EXPECT_TRUE(model->calls[0].cancelled.isCancelled()) << "the lost call was not stopped";
  // A late answer changes nothing.
  model->calls[0].done(Outcome<std::string>::success("Too late."));
  EXPECT_EQ(drafts.size(), 1u);

  // An answer in time wins for good; its time is cut to whole milliseconds.
  ASSERT_FALSE(write(keysTake));
  // This is 1234.9 ms. Cutting gives 1234, where rounding would give 1235.
  clock.advance(std::chrono::microseconds(1'234'900));
  model->calls[1].done(
      Outcome<std::string>::success("Can you pick up the van keys on Wednesday from the office?"));
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(drafts[0].reason, "person");
  EXPECT_EQ(drafts[0].modelMilliseconds, 1234);
  // Moves well past the 25 seconds of the second call: its timer must not add a timeout draft
  // after the answer has won.
  clock.advanceSeconds(30);
  EXPECT_EQ(drafts.size(), 1u);
}

// Runs the race alone, without the writer. Work that throws must end as a failed outcome instead
// of letting the exception out.
TEST_F(PersonStyleWriterTest, TheRaceResumesOnceWithTheFirstOutcome) {
  struct Case {
    const char* name;
    std::function<void(Resume<std::string>)> work;
    std::string expected;
  } cases[] = {
      {"an answer", [](Resume<std::string> done) { done(Outcome<std::string>::success("hi")); },
       "hi"},
      {"an error",
       [](Resume<std::string> done) {
         done(Outcome<std::string>::failure(std::runtime_error("boom")));
       },
       "error"},
      {"a thrown error", [](Resume<std::string>) { throw std::runtime_error("thrown"); }, "error"},
      {"an answer and then an error",
       [](Resume<std::string> done) {
         done(Outcome<std::string>::success("first"));
         done(Outcome<std::string>::failure(std::runtime_error("second")));
       },
       "first"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> outcomes;
    personDeadlineRace(
        clock, 25, [&c](Cancellable, Resume<std::string> done) { c.work(done); },
        [&outcomes](Outcome<std::string> o) { outcomes.push_back(o.ok() ? o.value() : "error"); });
    // Goes past the deadline after the work has already ended, so a timer that was still live
    // would add a second outcome.
    clock.advanceSeconds(30);
    // Comparing the whole list checks both that the first outcome was kept and that nothing
    // followed it.
    EXPECT_EQ(outcomes, std::vector<std::string>{c.expected}) << c.name;
  }
}

// Tokens are estimated as bytes divided by 3, rounded up, so 6385 bytes count as 2129 and not
// 2128. The reply limit is 3 times the prompt's tokens plus 220, at most 1400. Instructions,
// prompt, reply limit and a further 120 must come to 4096 or less; otherwise there is no limit to
// return and the request is not made.
TEST(PersonReplyBudget, TheRequestMustFit4096Tokens) {
  struct Case {
    size_t instructionBytes, promptBytes;
    std::optional<long> limit;
  } cases[] = {
      {6000, 1500, 1400}, // 2000 + 500 + 1400 + 120 = 4020
      {6000, 1800, {}},   // 2000 + 600 + 1400 + 120 = 4120
      {300, 30, 250},     // a short prompt: 3 × 10 + 220
      {300, 1200, 1400},  // 3 × 400 + 220 is over the cap
      {6384, 1344, 1400}, // 2128 + 448 + 1400 + 120 = 4096, the most that fits
      {6385, 1344, {}},   // 4097
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        personReplyBudget(std::string(c.instructionBytes, 'i'), std::string(c.promptBytes, 'p')),
        c.limit)
        << c.instructionBytes << " " << c.promptBytes;
}

// Both lengths matter. A reply of 20 words stays bare even for a body of 40, and a reply of 26
// words is dressed for a body of 20 but not for one of 19.
TEST(PersonAssembly, LongMessagesGetTheGreetingOpeningLineAndSignOff) {
  auto words = [](int n, const std::string& word) {
    std::string text;
    for (int i = 0; i < n; ++i)
      text += (i ? " " : "") + word;
    return text;
  };
  PersonStyleHabits habits;
  habits.greets = true;
  habits.greetingWord = "Hey";
  habits.openingLine = "Hope you're well!";
  habits.signOff = "Cheers";
  // The greeting depends on the time of day, so the time is fixed and the expected greeting comes
  // from the same function with the same time.
  const WallTime now = wallTimeFromSeconds(1'700'000'000);
  const std::optional<std::string> jo = "Jo";
  const std::string greeting = timeOfDayGreeting(habits, jo, now);
  ASSERT_FALSE(greeting.empty());

  const std::string thirty = words(30, "word");
  const std::string twenty = words(20, "word");
  // Also 30 words in all, but with a blank line inside, which the last row needs.
  const std::string twoParagraphs = words(15, "word") + "\n\n" + words(15, "word");
  struct Case {
    const char* name;
    std::string reply, body;
    // The parts are joined by a single line break only when linePerThought is set,
    // blankLineBetween is not, and the reply has no blank line of its own. Otherwise a blank line
    // goes between them.
    bool linePerThought, blankLineBetween;
    std::string expected;
  } cases[] = {
      {"20 words for 40", twenty, words(40, "said"), false, false, twenty},
      {"26 words for 20", words(26, "word"), words(20, "said"), false, false,
       greeting + "\n\nHope you're well!\n\n" + words(26, "word") + "\n\nCheers\nAlex"},
      {"26 words for 19", words(26, "word"), words(19, "said"), false, false, words(26, "word")},
      {"30 for 30, blank lines", thirty, words(30, "said"), false, false,
       greeting + "\n\nHope you're well!\n\n" + thirty + "\n\nCheers\nAlex"},
      {"one thought per line", thirty, words(30, "said"), true, false,
       greeting + "\nHope you're well!\n" + thirty + "\nCheers\nAlex"},
      {"one thought per line, blank lines", thirty, words(30, "said"), true, true,
       greeting + "\n\nHope you're well!\n\n" + thirty + "\n\nCheers\nAlex"},
      {"one thought per line, the reply's own blank line", twoParagraphs, words(30, "said"), true,
       false, greeting + "\n\nHope you're well!\n\n" + twoParagraphs + "\n\nCheers\nAlex"},
  };
  for (const auto& c : cases) {
    // The same habits serve all rows, so both flags are set each time and none carries over from
    // the row before.
    habits.linePerThought = c.linePerThought;
    habits.blankLineBetween = c.blankLineBetween;
    EXPECT_EQ(assemblePersonMessage(c.reply, c.body, habits, jo, now, "Alex"), c.expected)
        << c.name;
  }
  // Only what the person has is added.
  PersonStyleHabits plain;
  // The other habits keep their defaults and no name is given, so neither greeting nor opening
  // line appears, though the message is long enough for both.
  plain.signOff = "Cheers";
  EXPECT_EQ(assemblePersonMessage(thirty, words(30, "said"), plain, {}, now, "Alex"),
            thirty + "\n\nCheers\nAlex");
}

} // namespace
} // namespace orv
