// The take-start step of the take vocabulary and its harvest of the coding window's words.
#include "app/dictation/coding/CodingPrompt.h"
#include "app/dictation/coding/CodingVocabularyStore.h"
#include "app/dictation/coding/CodingWindowWords.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/dictation/transcription/TakeVocabulary.h"
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/workspace/ScriptedWorkspace.h"

using namespace orv;

namespace {

// Keeps the two calls apart: `set` holds the last list given at the start of a take, `updated` the
// last one given after a harvest. Both stay nullopt until called, so a test can tell no call from
// a call with an empty list.
struct RecordedKeywords final : TakeKeywords {
  std::optional<std::vector<std::string>> set, updated;
  void setTakeKeywords(std::vector<std::string> k) override { set = std::move(k); }
  void updateTakeKeywords(std::vector<std::string> k) override { updated = std::move(k); }
};

// A request for coding words that the test has not answered yet. Calling `reply` plays the service
// finishing, at the moment and in the order the test chooses.
struct PendingCodingWords {
  std::int32_t pid;
  TakeVocabulary::WordsReply reply;
};

const std::string terminalId = "com.apple.Terminal";

class TakeHarvestTest : public ::testing::Test {
protected:
  TakeHarvestTest()
      : store_(test::tempFolder("harvest") / "coding-vocabulary.json", clock_, &clock_) {
    // Terminal is in front unless a test says otherwise; 4242 is the process id that the seeding
    // test expects to find in the request.
    workspace_.setFrontmost(Workspace::Application{"Terminal", terminalId, 4242});
  }

  TakeVocabulary::Harvesting harvesting() {
    TakeVocabulary::Harvesting h;
    h.main = &clock_;
    h.store = &store_;
    h.windowWords = &windowWords_;
    h.workspace = &workspace_;
    h.accessibility = &accessibility_;
    // Reads `excluded_` when asked, so a test can change the excluded application between takes.
    // While it is nullopt, only an application without an id would match.
    h.isExcluded = [this](const std::optional<std::string>& id) { return id == excluded_; };
    // Records the request and answers nothing, so the state before and after a reply can be
    // checked separately.
    h.codingWords = [this](std::int32_t pid, TakeVocabulary::WordsReply reply) {
      calls_.push_back({pid, std::move(reply)});
    };
    return h;
  }

  void prepare(const std::optional<NoteSourceContext>& source) {
    vocabulary_.prepare(source, keywords_, harvesting());
    clock_.runPending();
  }

  static std::vector<std::string> firstTerms(size_t n) {
    const auto& all = CodingPrompt::builtInTerms();
    // There is no bounds check: `n` must not be larger than the built-in list.
    return {all.begin(), all.begin() + long(n)};
  }

  // Declared before the store, whose constructor is given this clock: members are built in the
  // order of declaration.
  ManualClock clock_;
  CodingVocabularyStore store_;
  CodingWindowWords windowWords_;
  ScriptedWorkspace workspace_;
  ScriptedAccessibility accessibility_;
  std::optional<std::string> excluded_;
  RecordedKeywords keywords_;
  TakeVocabulary vocabulary_;
  std::vector<PendingCodingWords> calls_;
};

NoteSourceContext terminalSource() {
  return {"Terminal", terminalId, std::nullopt};
}

} // namespace

TEST_F(TakeHarvestTest, AnyOtherTakeEmptiesTheWordsAndAsksNoService) {
  const std::optional<NoteSourceContext> sources[] = {
      std::nullopt, NoteSourceContext{"Mail", "com.apple.mail", std::nullopt},
      NoteSourceContext{"Chrome", "com.google.Chrome", "chatgpt.com"}, // an AI chat site
  };
  for (const auto& source : sources) {
    // Leftovers go into both lists, so finding them empty afterwards proves that the step cleared
    // them.
    vocabulary_.setWords({"left"});
    windowWords_.setWords({"over"});
    // Without this, the empty list recorded for an earlier source would satisfy the check below.
    keywords_.set.reset();
    prepare(source);
    EXPECT_TRUE(vocabulary_.words().empty());
    EXPECT_TRUE(windowWords_.words().empty());
    // An empty list must have been sent. Had nothing been sent, `set` would be nullopt and the
    // comparison would fail.
    EXPECT_EQ(keywords_.set, std::vector<std::string>{});
    EXPECT_TRUE(calls_.empty());
  }
}

TEST_F(TakeHarvestTest, ACodingTakeIsSeededAtOnceAndHarvestsTheFrontProcess) {
  prepare(terminalSource());
  EXPECT_EQ(keywords_.set, firstTerms(60)); // an empty store: the first 60 built-in terms
  EXPECT_EQ(vocabulary_.words(), firstTerms(60));
  EXPECT_FALSE(keywords_.updated);
  EXPECT_TRUE(windowWords_.words().empty());
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].pid, 4242);
  calls_[0].reply({}); // an unreachable service: nothing changes
  EXPECT_FALSE(keywords_.updated);
  EXPECT_TRUE(windowWords_.words().empty());
  EXPECT_TRUE(store_.top(40).empty());
}

TEST_F(TakeHarvestTest, NoHarvestWithoutTrustForAnExcludedOrAnotherFrontApplication) {
  // The defaults describe a trusted, not excluded Terminal in front, so each row departs from them
  // in the one condition it is named for.
  struct Case {
    const char* name;
    bool trusted = true;
    std::optional<std::string> excluded;
    std::optional<Workspace::Application> front = Workspace::Application{"T", terminalId, 7};
  } cases[] = {
      {"untrusted", false},
      {"excluded", true, terminalId},
      {"no front", true, std::nullopt, std::nullopt},
      {"other front", true, std::nullopt,
       Workspace::Application{"Code", "com.microsoft.VSCode", 8}},
  };
  for (const auto& c : cases) {
    accessibility_.setTrusted(c.trusted);
    excluded_ = c.excluded;
    workspace_.setFrontmost(c.front);
    prepare(terminalSource());
    EXPECT_TRUE(calls_.empty()) << c.name;
    // A refused harvest does not cost the take its vocabulary: the built-in seed is still set in
    // full.
    EXPECT_EQ(vocabulary_.words(), firstTerms(60)) << c.name;
    EXPECT_EQ(keywords_.set, firstTerms(60)) << c.name;
    EXPECT_TRUE(windowWords_.words().empty()) << c.name;
    EXPECT_FALSE(vocabulary_.codingHarvestToken()) << c.name;
  }
}

TEST_F(TakeHarvestTest, WindowWordsComeFirstThenTheSeedThenBuiltInTerms) {
  // With two recorded words the seed is no longer built-in terms alone: Bravo and Charlie go ahead
  // of them.
  store_.record({"Bravo", "Charlie"});
  prepare(terminalSource());
  ASSERT_EQ(calls_.size(), 1u);
  calls_[0].reply({"Alpha", "Bravo"});
  // Bravo is both in the window and in the store, and appears once, at its place among the
  // window's words. The built-in terms are left out of this list.
  EXPECT_EQ(windowWords_.words(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
  ASSERT_TRUE(keywords_.updated);
  std::vector<std::string> expected{"Alpha", "Bravo", "Charlie"};
  // The whole list stays at 60 entries: three words from the window and the store, then 57
  // built-in terms.
  for (const auto& term : firstTerms(57))
    expected.push_back(term);
  EXPECT_EQ(*keywords_.updated, expected);
  EXPECT_EQ(vocabulary_.words(), expected);
  clock_.advanceSeconds(1);
  // Bravo was counted twice, by `record` and by the harvest, so it leads. Alpha and Charlie have
  // one count each, and Alpha comes out ahead.
  EXPECT_EQ(store_.top(2), (std::vector<std::string>{"Bravo", "Alpha"})); // counted
}

TEST_F(TakeHarvestTest, AStaleHarvestIsDroppedByItsToken) {
  prepare(terminalSource());
  prepare(terminalSource()); // the next take within a second
  ASSERT_EQ(calls_.size(), 2u);
  // The second `prepare` made the first request stale, so this reply must change neither the
  // keywords, the window's words nor the store's counts.
  calls_[0].reply({"staleWord"});
  EXPECT_FALSE(keywords_.updated);
  EXPECT_TRUE(windowWords_.words().empty());
  EXPECT_TRUE(store_.top(40).empty());
  calls_[1].reply({"freshWord"});
  EXPECT_EQ(windowWords_.words(), std::vector<std::string>{"freshWord"});
  // A take that is not for coding drops a harvest still running too.
  prepare(terminalSource());
  prepare(NoteSourceContext{"Mail", "com.apple.mail", std::nullopt});
  // `calls_[2]` belongs to the Terminal take just before; the Mail take made no request of its own
  // but still ended that harvest.
  calls_[2].reply({"lateWord"});
  EXPECT_TRUE(windowWords_.words().empty());
}
