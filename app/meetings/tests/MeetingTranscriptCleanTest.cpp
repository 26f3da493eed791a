/*
 * Drives MeetingTranscriptCleanup::clean from start to finish with a scripted model and a
 * hand-moved clock, then checks which slices were sent, whether a join followed and what outcome
 * came back. Replies must be loaded into the cleaner before start(), since a scripted reply is
 * delivered inside the call itself. A call without a reply is held, and advance() fails it once
 * its cancellation has come. The budget passed to start() is in seconds of that clock, so timeouts
 * are exact and need no real waiting.
 */
#include "app/meetings/MeetingTranscriptCleaning.h"
#include "app/meetings/MeetingTranscriptCleanup.h"

#include "base/ManualClock.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

using namespace orv;

namespace {

// A cleaner that answers from a script: each call takes the next reply, or, with none,
// holds the call until it is cancelled (then fails, as the model does).
class ScriptedCleaner final : public MeetingTranscriptCleaning {
public:
  struct Held {
    Cancellable cancelled;
    std::function<void()> fail;
    Answer<MeetingChunkAnalysis> answer; // for a held analysis
  };

  void analyse(std::string slice, std::vector<std::string> inviteNames, Cancellable cancelled,
               Answer<MeetingChunkAnalysis> done) override {
    // Recorded before the reply is chosen, so a slice whose call is held counts as asked for too.
    analysed.push_back(slice);
    invites = inviteNames;
    if (analyses.empty())
      return held.push_back(
          {cancelled,
           [done] {
             done(Outcome<MeetingChunkAnalysis>::failure(std::runtime_error("cancelled")));
           },
           done});
    auto next = analyses.front();
    analyses.pop_front();
    done(Outcome<MeetingChunkAnalysis>::success(std::move(next)));
  }

  void joinSummaries(std::vector<std::string> overviews, Cancellable cancelled,
                     Answer<std::string> done) override {
    joined.push_back(overviews);
    // With no joinAnswer set the join is held as well; its `answer` stays empty because that type
    // only fits an analysis.
    if (!joinAnswer)
      return held.push_back(
          {cancelled,
           [done] { done(Outcome<std::string>::failure(std::runtime_error("cancelled"))); },
           {}});
    done(Outcome<std::string>::success(*joinAnswer));
  }

  // Fails every held call whose cancellation has come.
  void failCancelled() {
    for (auto it = held.begin(); it != held.end();) {
      if (it->cancelled.isCancelled()) {
        // The callback lives in the element, so it has to run before the erase destroys it.
        it->fail();
        it = held.erase(it);
      } else {
        ++it;
      }
    }
  }

  std::deque<MeetingChunkAnalysis> analyses;
  std::optional<std::string> joinAnswer;
  std::vector<std::string> analysed;
  std::vector<std::string> invites;
  std::vector<std::vector<std::string>> joined;
  std::vector<Held> held;
};

// Two such blocks pass the 2,800 characters a slice may hold, so each block becomes a slice of its
// own. `line` must be a single digit for the stamp to keep its [00:01] form.
std::string block(char c, int line) {
  return "[00:0" + std::to_string(line) + "] 🙋 You: " + std::string(1500, c);
}

class MeetingTranscriptCleanTest : public ::testing::Test {
protected:
  void start(std::string transcript, double budget, std::vector<std::string> invites = {}) {
    MeetingTranscriptCleanup::clean(std::move(transcript), std::move(invites), cleaner, budget,
                                    clock, clock, [this](auto outcome) {
                                      // An empty outcome is a valid answer, so `result` alone
                                      // could not tell "ended with nothing" from "still running".
                                      finished = true;
                                      result = std::move(outcome);
                                    });
    clock.runPending();
  }
  // Moves time on and lets held calls fail once their timers have cancelled them.
  void advance(double secondsOn) {
    // The order matters: moving the clock lets the timers cancel, failCancelled() then finds the
    // cancelled calls, and runPending() carries their failures on to the outcome.
    clock.advanceSeconds(secondsOn);
    cleaner->failCancelled();
    clock.runPending();
  }

  ManualClock clock;
  std::shared_ptr<ScriptedCleaner> cleaner = std::make_shared<ScriptedCleaner>();
  bool finished = false;
  std::optional<MeetingCleanupOutcome> result;
};

TEST_F(MeetingTranscriptCleanTest, nothingToCleanOrNoTimeGivesNoOutcomeAndNoCall) {
  start("", 14.0);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(result);
  finished = false;
  // There is text here, but half a second is too little to start even the first analysis.
  start("[00:01] 🙋 You: hi", 0.5);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(result);
  EXPECT_TRUE(cleaner->analysed.empty());
}

TEST_F(MeetingTranscriptCleanTest, oneSliceUsesItsOverviewWithoutJoin) {
  cleaner->analyses.push_back({{{"shipit", "ship it"}},
                               {{"Them", "Sam"}},
                               "They planned.",
                               {"Launch", "launch"},
                               {"Friday"},
                               {{"Send deck", "them"}}});
  // "thanks, Sam" spoken by You is what supports the guess that Them is Sam.
  start("[00:01] 🙋 You: thanks, Sam. we shipit\n\n[00:02] 👥 Them: fine", 14.0, {"Sam"});
  ASSERT_TRUE(result);
  EXPECT_EQ(cleaner->invites, std::vector<std::string>{"Sam"});
  EXPECT_TRUE(cleaner->joined.empty());
  EXPECT_EQ(result->slicesDone, 1);
  EXPECT_EQ(result->slicesTotal, 1);
  // The fix and the name are applied, but "fine" keeps its small letter: this path does not do the
  // capitalising that tidyLines does.
  EXPECT_EQ(result->cleanedTranscript,
            "[00:01] 🙋 You: thanks, Sam. we ship it\n\n[00:02] 👥 Sam: fine");
  EXPECT_EQ(result->speakerNames, (MeetingTranscriptCleanup::Names{{"Them", "Sam"}}));
  EXPECT_EQ(result->appliedFixes, (std::vector<MeetingTranscriptFix>{{"shipit", "ship it"}}));
  // "launch" folds into "Launch", and the action's owner "them" becomes the accepted name Sam.
  EXPECT_EQ(result->summary, (MeetingTranscriptSummary{
                                 "They planned.", {"Launch"}, {"Friday"}, {{"Send deck", "Sam"}}}));
}

TEST_F(MeetingTranscriptCleanTest, aTimedOutSliceEndsTheModelPhase) {
  const auto transcript = block('a', 1) + "\n\n" + block('b', 2) + "\n\n" + block('c', 3);
  MeetingChunkAnalysis first;
  first.fixes = {{"aaa", "x"}}; // never whole-word inside the run of a's
  first.overview = "First.";
  first.keyPoints = {"One"};
  cleaner->analyses.push_back(first);
  start(transcript, 14.0);
  // The first slice was answered and the second is held; the third is not sent while the second is
  // open, nor after it times out.
  ASSERT_EQ(cleaner->analysed.size(), 2u);
  EXPECT_FALSE(finished);
  // 13.9 s is still inside the 14 s budget; the further 0.1 s reaches it and cancels the held
  // call.
  advance(13.9);
  EXPECT_FALSE(finished);
  advance(0.1);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->slicesDone, 1);
  EXPECT_EQ(result->slicesTotal, 3);
  EXPECT_EQ(result->cleanedTranscript, transcript);
  EXPECT_EQ(result->summary.overview, "First.");
  EXPECT_EQ(result->summary.keyPoints, std::vector<std::string>{"One"});
  EXPECT_TRUE(cleaner->joined.empty());
}

TEST_F(MeetingTranscriptCleanTest, joinRunsForOneNonEmptyOverviewAndBlankAnswerFallsBack) {
  MeetingChunkAnalysis empty;
  MeetingChunkAnalysis withA;
  withA.overview = "A";
  // The slice without an overview still counts as done, but only "A" is passed to the join. The
  // blank join answer is then set aside for the overviews themselves.
  cleaner->analyses = {empty, withA};
  cleaner->joinAnswer = "  \n";
  start(block('a', 1) + "\n\n" + block('b', 2), 14.0);
  ASSERT_TRUE(result);
  EXPECT_EQ(cleaner->joined, std::vector<std::vector<std::string>>{{"A"}});
  EXPECT_EQ(result->summary.overview, "A");
  EXPECT_EQ(result->slicesDone, 2);
}

TEST_F(MeetingTranscriptCleanTest, joinAnswerIsTrimmed) {
  MeetingChunkAnalysis a;
  a.overview = "A";
  MeetingChunkAnalysis b;
  b.overview = "B";
  cleaner->analyses = {a, b};
  cleaner->joinAnswer = "\n A and B. \n";
  start(block('a', 1) + "\n\n" + block('b', 2), 14.0);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->summary.overview, "A and B.");
}

TEST_F(MeetingTranscriptCleanTest, noJoinWithHalfASecondLeft) {
  // The first analysis answers at once; the second only when 13.5 s have gone.
  MeetingChunkAnalysis a;
  a.overview = "A";
  cleaner->analyses = {a};
  start(block('a', 1) + "\n\n" + block('b', 2), 14.0);
  ASSERT_EQ(cleaner->held.size(), 1u);
  // Leaves 0.5 s of the 14. The clock is moved directly, not through advance(), because the held
  // call is to be answered and not failed.
  clock.advanceSeconds(13.5);
  MeetingChunkAnalysis b;
  b.overview = "B";
  cleaner->held.front().answer(Outcome<MeetingChunkAnalysis>::success(b));
  clock.runPending();
  ASSERT_TRUE(result);
  EXPECT_TRUE(cleaner->joined.empty());
  // Without a join the overviews are put together in slice order with a space between them.
  EXPECT_EQ(result->summary.overview, "A B");
  EXPECT_EQ(result->slicesDone, 2);
}

TEST_F(MeetingTranscriptCleanTest, aTimedOutJoinKeepsTheJoinedOverviews) {
  MeetingChunkAnalysis a;
  a.overview = "A";
  MeetingChunkAnalysis b;
  b.overview = "B";
  cleaner->analyses = {a, b};
  // Both analyses answer at once, so the full two seconds remain and the join starts; with no
  // joinAnswer it is then held until the budget runs out.
  start(block('a', 1) + "\n\n" + block('b', 2), 2.0);
  ASSERT_EQ(cleaner->joined.size(), 1u);
  advance(2.0);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->summary.overview, "A B");
}

TEST_F(MeetingTranscriptCleanTest, aFirstSliceTimingOutGivesNoOutcome) {
  // No slice was finished, so there is nothing to keep; a timeout after a finished slice still
  // gives a partial outcome.
  start(block('a', 1), 3.0);
  EXPECT_FALSE(finished);
  advance(3.0);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(result);
}

} // namespace
