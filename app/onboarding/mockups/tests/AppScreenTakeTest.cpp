// A take on a mock screen as a pure function of time: the word reveal, the progress through
// the cycle and the state each kind draws at the marks of its timeline.
#include <gtest/gtest.h>

#include "app/onboarding/mockups/AppScreenTimeline.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orv {
namespace {

struct WordCase {
  std::string text;
  std::vector<std::size_t> ends;
  std::vector<std::pair<std::int64_t, std::string>> prefixes;
};

TEST(WordReveal, EndsAndPrefixes) {
  const std::vector<WordCase> cases = {
      {"Hi there friend", {2, 8, 15}, {{1, "Hi"}, {2, "Hi there"}, {3, "Hi there friend"}}},
      // A trailing space ends the last word and stays with the whole text.
      {"Hi there ", {2, 8}, {{1, "Hi"}, {2, "Hi there "}}},
      // Tab and line feed end words; leading white space ends none and is kept.
      {"  a\tb\n", {3, 5}, {{1, "  a"}, {2, "  a\tb\n"}}},
      {"", {}, {{1, ""}}},
      {" \t\n ", {}, {{1, " \t\n "}}},
      // A no-break space (two bytes) ends a word; offsets are bytes.
      {"a\u00A0b", {1, 4}, {{1, "a"}}},
      // An ideographic space too; a combining accent stays with its letter.
      {"e\u0301t\u3000x", {4, 8}, {{1, "e\u0301t"}}},
      // Several spaces end one word.
      {"one   two", {3, 9}, {{1, "one"}, {2, "one   two"}}},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.text);
    const WordEnds words = wordEndIndices(c.text);
    EXPECT_EQ(words.text, c.text);
    EXPECT_EQ(words.ends, c.ends);
    for (const auto& [n, prefix] : c.prefixes)
      EXPECT_EQ(revealedPrefix(n, words), prefix) << n;
    EXPECT_EQ(revealedPrefix(0, words), "");
    EXPECT_EQ(revealedPrefix(-3, words), "");
    EXPECT_EQ(revealedPrefix(std::numeric_limits<std::int64_t>::max(), words), c.text);
  }
}

TEST(TakeProgress, StartsAtZeroLoopsOnlyWhenSentAndHoldsOtherwise) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct ProgressCase {
    double t;
    bool loop, autoSend;
    double expected;
  };
  const ProgressCase cases[] = {
      {-1, true, true, 0},     {0, false, false, 0},   {nan, true, true, 0},
      {3.5, false, true, 0.5}, {7, true, true, 0},     {10.5, true, true, 0.5},
      {10.5, false, true, 1},  {10.5, true, false, 1}, {7, false, true, 1},
  };
  for (const ProgressCase& c : cases)
    EXPECT_DOUBLE_EQ(progress(c.t, 7, c.loop, c.autoSend), c.expected)
        << c.t << " loop " << c.loop << " autoSend " << c.autoSend;
}

TEST(TakeTimeline, RowsAndTheRowWithoutSending) {
  EXPECT_EQ(AppScreenTimeline::of(AppScreenKind::meet),
            (AppScreenTimeline{8.5, 0.24, 0.44, 0.70, 0.72, 0.74, 1}));
  EXPECT_EQ(AppScreenTimeline::inUse(AppScreenKind::gmail, true),
            AppScreenTimeline::of(AppScreenKind::gmail));
  EXPECT_EQ(AppScreenTimeline::inUse(AppScreenKind::gmail, false),
            (AppScreenTimeline{7, 0.04, 0.10, 0.55, 2, 2, 0.55}));
  EXPECT_EQ(allCases<AppScreenKind>().size(), 4u);
  EXPECT_EQ(fromRawValue<AppScreenKind>("whatsapp"), AppScreenKind::whatsapp);
  EXPECT_EQ(fromRawValue<AppScreenKind>("WhatsApp"), std::nullopt);
}

// One moment of a take of "one two three four", t seconds after the clock's zero (b = t).
struct MomentCase {
  double t;
  AppScreenPhase phase;
  int words; // words shown
  bool dictating, caret, sent;
};

void expectMoments(AppScreenKind kind, bool autoSend, const std::vector<MomentCase>& cases) {
  const WordEnds words = wordEndIndices("one two three four");
  const AppScreenTimeline row = AppScreenTimeline::inUse(kind, autoSend);
  for (const MomentCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << rawValue(kind) << " autoSend " << autoSend << " t " << c.t);
    const auto [phase, state] =
        takeState(progress(c.t, row.cycle, false, autoSend), c.t, words, row);
    EXPECT_EQ(phase, c.phase);
    EXPECT_EQ(state.typed, std::string(revealedPrefix(c.words, words)));
    EXPECT_EQ(state.isDictating, c.dictating);
    EXPECT_EQ(state.caretVisible, c.caret);
    EXPECT_EQ(state.sent, c.sent);
  }
}

using P = AppScreenPhase;

// Mail listens from 0.28 s, types 0.70 to 3.85 s, rests at 4.06 s, is sent at 4.55 s.
TEST(TakeState, MailAtItsMarks) {
  expectMoments(AppScreenKind::gmail, true,
                {{0.27, P::idle, 0, false, true, false},
                 {0.29, P::listening, 0, true, true, false},
                 {0.71, P::typing, 0, true, false, false}, // nothing yet: blinks, off at 0.71
                 {2.75, P::typing, 3, true, true, false},  // words arriving: solid
                 {3.84, P::typing, 4, true, false, false},
                 {4.07, P::typing, 4, false, true, false},
                 {4.54, P::typing, 4, false, false, false},
                 {4.56, P::sent, 4, false, false, true},
                 {99, P::sent, 4, false, false, true}});
  // Unsent, the take ends typed with its caret blinking for ever.
  expectMoments(AppScreenKind::gmail, false,
                {{4.56, P::typing, 4, false, false, false},
                 {5.1, P::typing, 4, false, true, false},
                 {99.2, P::typing, 4, false, true, false}});
}

// Chat listens from 0.26 s, types 0.52 to 3.12 s and is sent at 3.77 s; its caret never hides.
TEST(TakeState, ChatAtItsMarks) {
  expectMoments(AppScreenKind::whatsapp, true,
                {{0.25, P::idle, 0, false, true, false},
                 {0.27, P::listening, 0, true, true, false},
                 {0.53, P::typing, 0, true, false, false},
                 {3.11, P::typing, 4, true, true, false},
                 {3.13, P::typing, 4, false, true, false},
                 {3.78, P::sent, 4, false, false, true},
                 {4.1, P::sent, 4, false, true, true},
                 {50.1, P::sent, 4, false, true, true}});
  expectMoments(AppScreenKind::whatsapp, false, {{4.1, P::typing, 4, false, true, false}});
}

// The meeting listens from 2.04 s, types 3.74 to 5.95 s, is sent at 6.12 s, caret off at 6.29 s.
TEST(TakeState, MeetingAtItsMarks) {
  expectMoments(AppScreenKind::meet, true,
                {{2.03, P::idle, 0, false, true, false},
                 {2.05, P::listening, 0, true, true, false},
                 {3.75, P::typing, 0, true, false, false},
                 {4.9, P::typing, 2, true, true, false},
                 {6.0, P::typing, 4, false, true, false},
                 {6.13, P::sent, 4, false, true, true},
                 {6.30, P::sent, 4, false, false, true}});
  expectMoments(AppScreenKind::meet, false, {{6.30, P::typing, 4, false, true, false}});
}

// The AI chat listens from 0.30 s, types 0.60 to 3.45 s, is sent and hides its caret at 4.125 s.
TEST(TakeState, AiChatAtItsMarks) {
  expectMoments(AppScreenKind::claude, true,
                {{0.29, P::idle, 0, false, true, false},
                 {0.31, P::listening, 0, true, true, false},
                 {0.61, P::typing, 0, true, false, false},
                 {3.46, P::typing, 4, false, true, false},
                 {4.12, P::typing, 4, false, true, false},
                 {4.13, P::sent, 4, false, false, true}});
  expectMoments(AppScreenKind::claude, false, {{4.13, P::typing, 4, false, true, false}});
}

TEST(TakeState, LoopRestartsIdleAtEachCycle) {
  const WordEnds words = wordEndIndices("Hello there");
  const AppScreenTimeline row = AppScreenTimeline::inUse(AppScreenKind::gmail, true);
  const double p = progress(row.cycle, row.cycle, true, true);
  EXPECT_EQ(p, 0);
  const auto [phase, state] = takeState(p, row.cycle, words, row);
  EXPECT_EQ(phase, AppScreenPhase::idle);
  EXPECT_EQ(state, (AppScreenState{"", false, true, false}));
}

TEST(TakeState, OneWordArrivesHalfwayThroughTyping) {
  const WordEnds word = wordEndIndices("Hello");
  for (AppScreenKind kind : allCases<AppScreenKind>()) {
    SCOPED_TRACE(rawValue(kind));
    const AppScreenTimeline row = AppScreenTimeline::of(kind);
    const double half = row.typeFrom + (row.typeTo - row.typeFrom) / 2;
    EXPECT_EQ(takeState(half, 0, word, row).second.typed, "Hello");
    EXPECT_EQ(takeState(half - 1e-6, 0, word, row).second.typed, "");
  }
}

TEST(TakeState, EmptyTextFollowsTheTimelineWithNothingTyped) {
  const AppScreenTimeline row = AppScreenTimeline::of(AppScreenKind::claude);
  for (const char* text : {"", "  \n"}) {
    const WordEnds words = wordEndIndices(text);
    for (double p : {0.0, 0.05, 0.3, 0.5, 0.6, 1.0}) {
      SCOPED_TRACE(p);
      const auto [phase, state] = takeState(p, 0, words, row);
      EXPECT_EQ(state.typed, "");
      EXPECT_EQ(state.sent, p >= 0.55);
      EXPECT_EQ(phase, p >= 0.55   ? P::sent
                       : p >= 0.08 ? P::typing
                       : p >= 0.04 ? P::listening
                                   : P::idle);
    }
  }
}

TEST(TakeState, NegativeBlinkTimesCountDownwards) {
  const WordEnds words = wordEndIndices("Hello there");
  const AppScreenTimeline row = AppScreenTimeline::of(AppScreenKind::gmail);
  EXPECT_FALSE(takeState(0, -0.3, words, row).second.caretVisible); // floor(-0.6) = -1
  EXPECT_TRUE(takeState(0, -0.6, words, row).second.caretVisible);  // floor(-1.2) = -2
  EXPECT_TRUE(takeState(0, 0.49, words, row).second.caretVisible);
  EXPECT_FALSE(takeState(0, 0.5, words, row).second.caretVisible);
}

} // namespace
} // namespace orv
