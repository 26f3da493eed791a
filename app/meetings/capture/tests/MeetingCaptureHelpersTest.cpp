/*
 * Tests the helpers of the meeting capture apart from the service: arithmetic on plain structs
 * first, then the slicing of real audio files. The struct tests fill every field by position, so
 * reordering the fields changes what their numbers mean. The slicer tests use a temporary folder
 * per test and judge a cut by the frames that read back from it.
 */
#include "app/meetings/capture/MeetingAudioSlicer.h"
#include "app/meetings/capture/MeetingCaptureStallWatch.h"
#include "app/meetings/capture/MeetingTrackClock.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/tests/AudioFileFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace orv {
namespace {

namespace fs = std::filesystem;
using testing::framesIn;

TEST(MeetingTrackClockTest, GapFrames) {
  // The clock starts at 100 s and 16,000 frames are written, so the track is filled up to 101 s. A
  // buffer at 102 s belongs at frame 32,000, which leaves 16,000 to insert; one at 100.5 s belongs
  // at frame 8,000, which gives −8,000 and so 0.
  MeetingTrackClock clock{16000, 100, 0, 16000};
  struct Case {
    std::optional<double> buffer;
    double now;
    int64_t gap;
  };
  const Case cases[] = {
      {102.0, 102.1, 16000},     // one second of silence
      {101.2, 101.2, 0},         // 3,200 frames: under a quarter second
      {2100.0, 2100.0, 9600000}, // capped at 600 s
      {102.0, 107.5, 0},         // stamp 5.5 s before now
      {107.5, 102.0, 0},         // stamp 5.5 s after now
      {std::nullopt, 102.0, 0},  // no stamp
      {100.0, 100.0, 0},         // at the clock's start
      {NAN, 102.0, 0},           // not a number
      {100.5, 100.5, 0},         // before what is written: negative gap
  };
  for (const auto& c : cases)
    EXPECT_EQ(clock.gapFrames(c.buffer, c.now), c.gap)
        << (c.buffer ? std::to_string(*c.buffer) : "absent") << " at " << c.now;
}

TEST(MeetingTrackClockTest, FrameOfAMomentRoundsHalvesAwayFromZero) {
  // The five lead frames shift each result: 0.25 s is 2.5 frames, rounded to 3, plus 5.
  MeetingTrackClock clock{10, 0, 5, 0};
  EXPECT_EQ(clock.frameAt(0.25), 8);  // 2.5 → 3
  EXPECT_EQ(clock.frameAt(-0.25), 2); // −2.5 → −3
  EXPECT_EQ(clock.frameAt(1.0), 15);
}

TEST(MeetingCaptureStallWatchTest, NoteBufferResetsTheBackoffAndKeepsRestarts) {
  // A backoff of 16 and a next restart at 50 are those of a stall under way, so the change to 2
  // and 77.5 shows.
  MeetingCaptureStallWatch watch{10, 2, 30, 1, 50, 16, 3};
  watch.noteBuffer(77.5);
  EXPECT_EQ(watch.lastBuffer, 77.5);
  EXPECT_EQ(watch.nextRestartAllowed, 77.5);
  EXPECT_EQ(watch.backoff, 2);
  EXPECT_EQ(watch.restarts, 3);
}

class MeetingAudioSlicerTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("orv-slicer-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A 16 kHz mono track of `frames` frames of a quiet tone.
  fs::path track(size_t frames) {
    auto path = dir / "track.m4a";
    AudioFileSettings settings{AudioFileSettings::Codec::mpeg4AAC, 16000, 1, 64, 32000};
    auto writer = AudioFileWriter::open(path, settings);
    EXPECT_TRUE(writer);
    auto buffer = PcmBuffer::make(writer->processingFormat(), frames);
    for (size_t i = 0; i < frames; ++i)
      buffer.channels[0][i] = 0.2f * std::sin(float(i) * 0.05f);
    buffer.frameLength = frames;
    EXPECT_TRUE(writer->write(buffer));
    EXPECT_TRUE(writer->close());
    return path;
  }

  const AudioFileSettings window{AudioFileSettings::Codec::mpeg4AAC, 16000, 1, 64, 32000};
  fs::path dir;
};

TEST_F(MeetingAudioSlicerTest, FramesReadBackAsWritten) {
  // AAC codes packets of 1,024 frames, and 200,000 is 195 packets plus 320 frames, so an exact
  // count shows that the last packet's padding is not read as audio.
  EXPECT_EQ(framesIn(track(200000)), 200000);
}

TEST_F(MeetingAudioSlicerTest, CopiesWhatIsLeftOfTheTrack) {
  auto source = track(200000);
  auto out = dir / "window.m4a";
  // 480,000 frames are asked for, but only 100,000 follow the first one, so the slice is short
  // rather than an error.
  EXPECT_EQ(MeetingAudioSlicer::slice(source, 100000, 480000, out, window), 100000u);
  EXPECT_EQ(framesIn(out), 100000);

  auto part = dir / "part.m4a";
  EXPECT_EQ(MeetingAudioSlicer::slice(source, 0, 20000, part, window), 20000u);
  EXPECT_EQ(framesIn(part), 20000);
}

TEST_F(MeetingAudioSlicerTest, AStretchOutsideTheTrackThrowsWithoutADestination) {
  auto source = track(50000);
  // 50,000 is the first frame past the end of the track, so the bound itself counts as outside.
  for (int64_t first : {int64_t(-1), int64_t(50000), int64_t(90000)}) {
    auto out = dir / "window.m4a";
    try {
      MeetingAudioSlicer::slice(source, first, 480000, out, window);
      ADD_FAILURE() << "no error from frame " << first;
    } catch (const MeetingAudioSlicer::SliceError& e) {
      EXPECT_EQ(e, MeetingAudioSlicer::SliceError::nothingThere());
      EXPECT_EQ(e.description(), "the track holds no audio for that stretch");
    }
    EXPECT_FALSE(fs::exists(out)) << first;
  }
}

TEST_F(MeetingAudioSlicerTest, AMissingSourceThrowsTheFileError) {
  EXPECT_THROW(MeetingAudioSlicer::slice(dir / "none.m4a", 0, 10, dir / "w.m4a", window),
               std::exception);
  EXPECT_FALSE(fs::exists(dir / "w.m4a"));
}

} // namespace
} // namespace orv
