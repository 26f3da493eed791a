/*
 * Checks the JSON form of a segment, the merging of hint words, the loudness test on generated WAV
 * files and the joining of windows that overlap in time. The sound tests call the sox command line
 * tool, which must be installed, and work in a folder made before and removed after each test. The
 * stitching tests pass segments as start, end and text, with times in seconds, and compare the
 * head, which belongs to the earlier window, and the tail that come back.
 */
#include "app/meetings/transcription/MeetingSegmentStitching.h"
#include "app/meetings/transcription/OnDeviceMeetingTrackProvider.h"
#include "app/meetings/transcription/TrackSound.h"
#include "base/StrictJson.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace orv {
namespace {

using Segments = std::vector<MeetingSegment>;
using namespace MeetingSegmentStitching;

std::vector<std::string> segmentTexts(const Segments& segments) {
  std::vector<std::string> out;
  for (const MeetingSegment& s : segments)
    out.push_back(s.text);
  return out;
}

TEST(MeetingSegmentTest, JsonWritesNoSpeechProbOnlyWhenSet) {
  // The unknown key "other" is ignored on reading and gone on writing; the keys come out in
  // alphabetical order.
  auto plain = decodeJson<MeetingSegment>(R"({"start":1,"end":2.5,"text":"hi","other":true})");
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, (MeetingSegment{1, 2.5, "hi", std::nullopt}));
  EXPECT_EQ(encodeJson(*plain).text.value_or(""), R"({"end":2.5,"start":1.0,"text":"hi"})");

  auto scored = decodeJson<MeetingSegment>(R"({"start":0,"end":1,"text":"x","noSpeechProb":0.25})");
  ASSERT_TRUE(scored);
  EXPECT_EQ(scored->noSpeechProb, 0.25);
  auto again = decodeJson<MeetingSegment>(encodeJson(*scored).text.value_or(""));
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *scored);

  EXPECT_FALSE(decodeJson<MeetingSegment>(R"({"start":0,"end":1})"));
}

TEST(MeetingSegmentTest, MergeVocabularyKeepsTheFirstSpelling) {
  EXPECT_EQ(OnDeviceMeetingTrackProvider::mergeVocabulary({"Alpha", "beta"}, {"ALPHA", "Gamma"}),
            (std::vector<std::string>{"Alpha", "beta", "Gamma"}));
  EXPECT_TRUE(OnDeviceMeetingTrackProvider::mergeVocabulary({}, {}).empty());
}

class TrackSoundTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder =
        std::filesystem::temp_directory_path() / ("orv-track-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Loud (a 440 Hz tone at half scale) and quiet stretches, in seconds, at 16 kHz mono. Every
  // length must be above zero: sox synthesises without end when given none.
  std::filesystem::path made(const std::string& name, const std::vector<double>& loudQuiet) {
    std::string parts;
    // Even entries are loud and odd ones quiet, so a list starts with a tone: {0.2, 0.3, 0.2, 1}
    // holds 0.4 s of tone in two stretches.
    for (size_t i = 0; i < loudQuiet.size(); ++i) {
      auto part = folder / (name + "_" + std::to_string(i) + ".wav");
      std::string tone = i % 2 == 0 ? " sine 440 vol 0.5" : " sine 440 vol 0";
      run("sox -n -r 16000 -c 1 -b 16 '" + part.string() + "' synth " +
          std::to_string(loudQuiet[i]) + tone);
      parts += " '" + part.string() + "'";
    }
    auto out = folder / (name + ".wav");
    run("sox" + parts + " '" + out.string() + "'");
    return out;
  }
  // Returns void because ASSERT_EQ works only in such a function; made() returns a path and can't
  // hold it.
  static void run(const std::string& command) {
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // A WAV header that claims a sample rate of 0, followed by a little data.
  std::filesystem::path zeroRate() {
    auto out = folder / "rate0.wav";
    std::ofstream f(out, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f << "RIFF";
    // 36 bytes lie between the size field and the samples: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data header.
    u32(36 + 3200);
    f << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(0);
    u32(0);
    u16(2);
    u16(16);
    f << "data";
    u32(3200);
    std::string loud(3200, '\x40');
    f << loud;
    return out;
  }

  std::filesystem::path folder;
};

TEST_F(TrackSoundTest, HalfASecondOfLongLoudStretchesIsSound) {
  auto garbage = folder / "not-audio.wav";
  std::ofstream(garbage) << "this is not audio";
  struct SoundCase {
    std::string name;
    std::filesystem::path file;
    bool sound;
  };
  // At 16 kHz a chunk is 800 samples, so 0.2 s is four chunks and 0.1 s is two. Two 0.2 s
  // stretches reach 0.4 s, and a third passes 0.5. The 0.1 s stretches add up to 0.7 s but none
  // reaches the 0.15 s minimum. The silent file has to open with a tone, and its 16 samples make
  // one loud chunk at most.
  const std::vector<SoundCase> cases = {
      {"silent", made("silent", {0.001, 2}), false},
      {"unreadable", garbage, false},
      {"missing", folder / "missing.wav", false},
      {"rate 0", zeroRate(), false},
      {"three loud 0.2 s stretches", made("three", {0.2, 0.3, 0.2, 0.3, 0.2, 1}), true},
      {"two loud 0.2 s stretches", made("two", {0.2, 0.3, 0.2, 1}), false},
      {"short loud chunks",
       made("short", {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}),
       false},
      {"one long tone", made("long", {1}), true},
  };
  for (const SoundCase& c : cases)
    EXPECT_EQ(trackHasSound(c.file), c.sound) << c.name;
}

TEST(MeetingSegmentStitchingTest, WindowPairEdges) {
  // The boundary is 25 s. The segment at 26 s goes from prev even though next has nothing to
  // replace it, while an empty prev leaves next as it was.
  Segments prev = {{2, 5, "early words"}, {26, 28, "after the boundary"}};
  StitchedPair emptyNext = stitchWindowPair(prev, {}, 25);
  EXPECT_EQ(emptyNext.head, (Segments{{2, 5, "early words"}}));
  EXPECT_TRUE(emptyNext.tail.empty());

  Segments next = {{26, 28, "hello"}};
  StitchedPair emptyPrev = stitchWindowPair({}, next, 25);
  EXPECT_TRUE(emptyPrev.head.empty());
  EXPECT_EQ(emptyPrev.tail, next);

  // Nothing shared across the seam: prev keeps what starts before the boundary.
  StitchedPair unrelated = stitchWindowPair({{20, 24.5, "one thing"}, {25.5, 29, "said twice"}},
                                            {{25.5, 29, "other words"}}, 25);
  EXPECT_EQ(segmentTexts(unrelated.head), std::vector<std::string>{"one thing"});
  EXPECT_EQ(segmentTexts(unrelated.tail), std::vector<std::string>{"other words"});
}

TEST(MeetingSegmentStitchingTest, ARepeatedSeamIsKeptOnceOnTheEarlierSide) {
  StitchedPair pair = stitchWindowPair({{20, 30, "we should ship it uh", 0.1}},
                                       {{25.5, 29, "should ship it today"}, {40, 42, "later"}}, 25);
  ASSERT_EQ(pair.head.size(), 1u);
  EXPECT_EQ(pair.head[0].text, "we should ship it");
  EXPECT_NEAR(pair.head[0].end, 28.5, 1e-9); // 17 of 20 characters kept
  EXPECT_EQ(pair.head[0].noSpeechProb, 0.1);
  ASSERT_EQ(pair.tail.size(), 2u);
  EXPECT_EQ(pair.tail[0].text, "today");
  // "today" is 5 of 20 characters, so its share of the segment from 25.5 to 29 would start at
  // 28.125; the head ends at 28.5, and the later time is expected.
  EXPECT_NEAR(pair.tail[0].start, 28.5, 1e-9) << "never before the earlier side ends";
  EXPECT_EQ(pair.tail[0].end, 29);
  EXPECT_EQ(pair.tail[1], (MeetingSegment{40, 42, "later"}));
}

TEST(MeetingSegmentStitchingTest, TwoSharedWordsAtTheSeamAreDroppedFromTheLaterSide) {
  StitchedPair pair =
      stitchWindowPair({{20, 24.5, "we will meet at noon"}}, {{25.2, 27, "at noon tomorrow"}}, 25);
  EXPECT_EQ(segmentTexts(pair.head), std::vector<std::string>{"we will meet at noon"});
  ASSERT_EQ(pair.tail.size(), 1u);
  EXPECT_EQ(pair.tail[0].text, "tomorrow");
  // "tomorrow" is the last 8 of 16 characters, so it starts halfway through the 1.8 s: 25.2 + 0.9
  // = 26.1. The head ends at 24.5 and doesn't push it later.
  EXPECT_NEAR(pair.tail[0].start, 26.1, 1e-9);
}

TEST(MeetingSegmentStitchingTest, AFailedWindowBreaksTheChain) {
  // Listed out of order, yet the result must follow the offsets. The window at 50 failed, so its
  // neighbours at 25 and 75 are not compared and both keep "we go home". The pairs 0 and 25, and
  // 75 and 100, are still stitched, which leaves "today" and "and rest" of the later sides.
  std::vector<WindowTrack> windows = {
      {75, Segments{{95, 99.5, "we go home now"}}},
      {0, Segments{{20, 29, "so we should ship it"}}},
      {50, std::nullopt},
      {100, Segments{{100.2, 103, "home now and rest"}}},
      {25, Segments{{73, 76, "then we go home"}, {25.5, 29, "should ship it today"}}},
  };
  EXPECT_EQ(segmentTexts(stitchTrack(windows)),
            (std::vector<std::string>{"so we should ship it", "today", "then we go home",
                                      "we go home now", "and rest"}));
}

TEST(MeetingSegmentStitchingTest, RepeatedSegmentsAreDroppedWhenTheyOverlapInTime) {
  struct RepeatCase {
    std::string name;
    Segments in;
    std::vector<std::string> out;
  };
  // A repeat goes only if the times overlap: 0 to 2 and 1 to 3 share a second, so the longer text
  // stays, whichever comes first. Segments from 0 to 1 and 1 to 2 merely touch, so both stay.
  const std::vector<RepeatCase> cases = {
      {"punctuation only", {{0, 1, "..."}, {1, 2, "hi"}}, {"hi"}},
      {"the longer wins", {{0, 2, "see you"}, {1, 3, "See you tomorrow!"}}, {"See you tomorrow!"}},
      {"a repeat of the last",
       {{0, 3, "See you tomorrow!"}, {2, 3, "see you"}},
       {"See you tomorrow!"}},
      {"apart in time", {{0, 1, "see you"}, {1, 2, "see you"}}, {"see you", "see you"}},
  };
  for (const RepeatCase& c : cases)
    EXPECT_EQ(segmentTexts(dropRepeatedSegments(c.in)), c.out) << c.name;
  // Punctuation and runs of spaces become one space, so the dash still separates the word from the
  // 2; accents are kept.
  EXPECT_EQ(repeatKey("  Héllo,  wörld—2! "), "héllo wörld 2");
}

} // namespace
} // namespace orv
