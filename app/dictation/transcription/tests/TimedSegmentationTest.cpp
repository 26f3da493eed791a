/*
 * Checks how timed words are joined into segments, and how a transcriber's result is first turned
 * into such words. A segment closes at a gap of 0.8 s, after a word whose last character ends a
 * sentence, or at a comma once the segment has lasted 12 s. White space is tidied on the way and
 * blank segments vanish. `timedWords` feeds `segments`, and the second test also runs the two in a
 * row.
 */
#include "app/dictation/transcription/TimedSegmentation.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct SegmentCase {
  const char* name;
  std::vector<TimedWord> words;
  std::vector<TimedSegment> expected;
};

TEST(TimedSegmentationTest, BoundariesFollowPausesSentencesAndLongCommas) {
  // Gaps are compared as doubles compute them, with no tolerance: 1.3 - 0.5 gives 0.8 and closes,
  // while 1.2 - 0.4 gives 0.7999999999999999 and keeps.
  const std::vector<SegmentCase> cases = {
      {"sentence end closes",
       {{0.0, 0.4, "Hello"}, {0.5, 0.9, " there."}, {1.0, 1.3, " Next"}},
       {{0.0, 0.9, "Hello there."}, {1.0, 1.3, "Next"}}},
      {"pause of 0.9 s closes",
       {{0.0, 0.3, "a"}, {1.2, 1.5, " b"}},
       {{0.0, 0.3, "a"}, {1.2, 1.5, "b"}}},
      {"gap computing to 0.8 closes",
       {{0.0, 0.5, "a"}, {1.3, 1.6, " b"}},
       {{0.0, 0.5, "a"}, {1.3, 1.6, "b"}}},
      {"gap under 0.8 keeps", {{0.0, 0.5, "a"}, {1.29, 1.6, " b"}}, {{0.0, 1.6, "a b"}}},
      {"1.2 minus 0.4 is just under 0.8", {{0.0, 0.4, "a"}, {1.2, 1.5, " b"}}, {{0.0, 1.5, "a b"}}},
      {"comma at 11.9 s keeps",
       {{0.0, 11.9, "long,"}, {12.0, 12.5, " more"}},
       {{0.0, 12.5, "long, more"}}},
      {"comma at 12.0 s closes",
       {{0.0, 12.0, "long,"}, {12.1, 12.5, " more"}},
       {{0.0, 12.0, "long,"}, {12.1, 12.5, "more"}}},
      {"only the last character counts",
       {{0.0, 0.4, "what?!"}, {0.5, 0.9, " yes"}},
       {{0.0, 0.4, "what?!"}, {0.5, 0.9, "yes"}}},
      {"a word of only spaces is no sentence end",
       {{0.0, 0.4, "  "}, {0.5, 0.9, " yes"}},
       {{0.0, 0.9, "yes"}}},
      {"overlapping words never close by the gap",
       {{0.0, 1.0, "a"}, {0.5, 1.5, " b"}},
       {{0.0, 1.5, "a b"}}},
      {"white space only gives nothing", {{0.0, 0.4, " "}, {0.5, 0.9, "\n\t"}}, {}},
      {"runs of white space become one space",
       {{0.0, 0.4, " a \n"}, {0.5, 0.9, "  b  "}},
       {{0.0, 0.9, "a b"}}},
      {"no words", {}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(segments(c.words), c.expected) << c.name;
}

TEST(TimedSegmentationTest, WordsComeFromTimedRunsOrTheWholeRange) {
  // A run is an offset and a length in the text: {5, 6} is " there" with its leading space, which
  // `timedWords` keeps and `segments` trims.
  TranscriberResult timed{"Hello there", {{0, 5, 0.0, 0.4}, {5, 6, 0.5, 0.9}}, 0.0, 1.0};
  EXPECT_EQ(timedWords(timed), (std::vector<TimedWord>{{0.0, 0.4, "Hello"}, {0.5, 0.9, " there"}}));

  // A run without times cannot be placed, so the whole text becomes one word over the result's own
  // range.
  TranscriberResult untimedRun{"Hello there", {{0, 5, std::nullopt, std::nullopt}}, 0.0, 1.0};
  EXPECT_EQ(timedWords(untimedRun), (std::vector<TimedWord>{{0.0, 1.0, "Hello there"}}));
  EXPECT_EQ(segments(timedWords(untimedRun)),
            (std::vector<TimedSegment>{{0.0, 1.0, "Hello there"}}));

  TranscriberResult blank{"   ", {}, 0.0, 1.0};
  EXPECT_TRUE(segments(timedWords(blank)).empty());

  // With no runs and no start of the range there is no time to fall back on, so the text gives no
  // word at all.
  TranscriberResult noRange{"Hello", {}, std::nullopt, 1.0};
  EXPECT_TRUE(timedWords(noRange).empty());
}

} // namespace
} // namespace orv
