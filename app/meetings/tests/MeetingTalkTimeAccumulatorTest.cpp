/*
 * Adds spans of milliseconds for a speaker and checks the talk time in seconds, which is the
 * length of their union with short pauses filled in. Overlaps therefore count once, and the order
 * in which spans arrive does not change the result.
 */
#include "app/meetings/MeetingTalkTimeAccumulator.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orv;

namespace {

struct Span {
  int64_t start, end;
};

// Uses one speaker and adds the spans in the order given, so a case can test late arrivals.
double total(std::vector<Span> spans) {
  MeetingTalkTimeAccumulator a;
  for (auto s : spans)
    a.add("s", s.start, s.end);
  return a.talkSeconds("s");
}

TEST(TalkTime, UnionWithShortPausesBridged) {
  struct Case {
    const char* name;
    std::vector<Span> spans;
    double seconds;
  };
  // A pause of 251 ms is left out: 1000 + 749 ms gives 1.749 s. The extreme cases matter because
  // subtracting such ends directly would overflow int64_t, which is undefined behaviour.
  const Case cases[] = {
      {"200 ms pause counts", {{0, 1000}, {1200, 2000}}, 2.0},
      {"exactly 250 ms bridges", {{0, 1000}, {1250, 2000}}, 2.0},
      {"251 ms stays apart", {{0, 1000}, {1251, 2000}}, 1.749},
      {"same span twice", {{0, 1000}, {0, 1000}}, 1.0},
      {"span inside", {{0, 1000}, {200, 300}}, 1.0},
      {"bridge two intervals", {{0, 1000}, {2000, 3000}, {900, 2100}}, 3.0},
      {"bridge with new time at the ends", {{1000, 2000}, {3000, 4000}, {500, 4500}}, 4.0},
      {"out of order, merged both sides", {{2000, 3000}, {0, 500}, {700, 1900}}, 3.0},
      {"out of order, apart", {{5000, 6000}, {0, 1000}}, 2.0},
      {"inserted between", {{0, 100}, {5000, 5100}, {2000, 2100}}, 0.3},
      {"exactly ten minutes", {{0, 600'000}}, 600.0},
      {"longer than ten minutes dropped, not clipped", {{0, 600'001}}, 0.0},
      {"empty span", {{500, 500}}, 0.0},
      {"reversed span", {{600, 500}}, 0.0},
      {"extreme ends do not overflow",
       {{std::numeric_limits<int64_t>::max() - 1000, std::numeric_limits<int64_t>::max()},
        {std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min() + 1000}},
       2.0},
      {"a span wider than the range", {{std::numeric_limits<int64_t>::min(), 5}}, 0.0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(total(c.spans), c.seconds) << c.name;
}

TEST(TalkTime, PerSpeakerAndValueSemantics) {
  MeetingTalkTimeAccumulator a;
  a.add("x", 0, 1500);
  EXPECT_EQ(a.talkSeconds("x"), 1.5);
  EXPECT_EQ(a.talkSeconds("never"), 0);
  MeetingTalkTimeAccumulator copy = a;
  // Changing the copy must not reach the original, and an unknown speaker reads as 0 rather than
  // failing.
  copy.add("x", 0, 1500);
  EXPECT_EQ(copy, a) << "a covered span changes nothing";
  copy.add("y", 0, 10);
  EXPECT_NE(copy, a);
  EXPECT_EQ(a.talkSeconds("y"), 0);
}

} // namespace
