/*
 * Checks the test that decides whether a microphone line merely repeats system audio, together
 * with the word splitting and sequence matching beside it. A line counts as an echo when one
 * system segment both covers enough of its time and shares enough of its words in the same order.
 * The table sets its times and texts close to each side of these limits.
 */
#include "app/meetings/MeetingEchoSuppressor.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// All lines get the same ID, so no result can depend on IDs.
MeetingTranscriptSegment line(MeetingTrack track, int64_t start, int64_t end, std::string text) {
  MeetingTranscriptSegment s;
  s.id = "s";
  s.track = track;
  s.startMs = start;
  s.endMs = end;
  s.text = std::move(text);
  return s;
}
MeetingTranscriptSegment mic(int64_t start, int64_t end, std::string text) {
  return line(MeetingTrack::microphone, start, end, std::move(text));
}
MeetingTranscriptSegment sys(int64_t start, int64_t end, std::string text) {
  return line(MeetingTrack::system, start, end, std::move(text));
}

TEST(EchoSuppressor, Tokens) {
  using E = MeetingEchoSuppressor;
  EXPECT_EQ(E::tokens("Hello, World!"), E::tokens("hello world"));
  // An apostrophe inside a word vanishes without splitting it, a dash standing alone gives no
  // token, and a currency sign stays.
  EXPECT_EQ(E::tokens("Don't — stop… (now) «já» $5"),
            (std::vector<std::string>{"dont", "stop", "now", "já", "$5"}));
  // A no-break space separates words too, and lower-casing reaches accented letters while ß is
  // kept as it is.
  EXPECT_EQ(E::tokens("ÉCOLE\u00a0Straße"), (std::vector<std::string>{"école", "straße"}));
  EXPECT_TRUE(E::tokens(" ?! ... ").empty());
}

TEST(EchoSuppressor, LongestCommonSubsequence) {
  using E = MeetingEchoSuppressor;
  using V = std::vector<std::string>;
  EXPECT_EQ(E::lcsLength({}, {"a"}), 0u);
  EXPECT_EQ(E::lcsLength({"a", "b", "c"}, {"a", "x", "c"}), 2u);
  // All four words occur in both lists, but at most two keep their order, such as a then c.
  EXPECT_EQ(E::lcsLength(V{"a", "b", "c", "d"}, V{"b", "d", "a", "c"}), 2u);
  // A token can be matched once only, so a repeated word does not raise the length.
  EXPECT_EQ(E::lcsLength(V{"a", "a"}, V{"a"}), 1u);
}

TEST(EchoSuppressor, Cases) {
  struct Case {
    const char* name;
    MeetingTranscriptSegment microphone;
    std::vector<MeetingTranscriptSegment> system;
    bool echo;
  };
  const Case cases[] = {
      {"one word inside a longer line", mic(0, 1000, "yes"), {sys(0, 1000, "Yes, I agree")}, true},
      {"two tokens, one shared", mic(0, 1000, "yes please"), {sys(0, 1000, "yes no")}, false},
      {"three tokens, first and last in order",
       mic(0, 1000, "alpha beta gamma"),
       {sys(0, 1000, "alpha delta gamma")},
       true},
      {"three tokens, reversed",
       mic(0, 1000, "alpha beta gamma"),
       {sys(0, 1000, "gamma delta alpha")},
       false},
      {"300 ms late, same words",
       mic(300, 1300, "we ship friday"),
       {sys(0, 1000, "we ship friday")},
       true},
      {"1000 ms late, shift only 400",
       mic(1000, 2000, "we ship friday"),
       {sys(0, 1000, "we ship friday")},
       false},
      {"1000 ms late, long line still covers half",
       mic(1000, 2000, "we ship friday"),
       {sys(0, 1600, "we ship friday")},
       true},
      {"words match outside the time span",
       mic(5000, 6000, "we ship friday"),
       {sys(0, 1000, "we ship friday")},
       false},
      {"exactly half covered",
       mic(0, 1000, "we ship friday"),
       {sys(500, 1500, "we ship friday")},
       true},
      {"just under half",
       mic(0, 1000, "we ship friday"),
       {sys(501, 1501, "we ship friday")},
       false},
      {"share exactly 0.6", mic(0, 1000, "a b c d e"), {sys(0, 1000, "a x b y c")}, true},
      {"empty system span never used", mic(0, 1000, "yes"), {sys(500, 500, "yes")}, false},
      {"system segment of the other track", mic(0, 1000, "yes"), {mic(0, 1000, "yes")}, false},
      {"punctuation only", mic(0, 1000, "?!"), {sys(0, 1000, "?!")}, false},
      {"no system segments", mic(0, 1000, "yes"), {}, false},
      {"not a microphone line", sys(0, 1000, "yes"), {sys(0, 1000, "yes")}, false},
      {"reversed microphone span", mic(1000, 0, "yes"), {sys(0, 1000, "yes")}, false},
      {"second candidate matches",
       mic(0, 1000, "see you"),
       {sys(0, 1000, "something else"), sys(100, 1000, "See you!")},
       true},
  };
  // One object serves all cases, so a result must not depend on the calls before it.
  MeetingEchoSuppressor suppressor;
  for (const auto& c : cases)
    EXPECT_EQ(suppressor.isEcho(c.microphone, c.system), c.echo) << c.name;
}

} // namespace
