/*
 * Tests live transcription layer by layer: the transcriber with a counting engine, the store for
 * the first error, the feed's sample bookkeeping and the real engine on a scripted analyser. The
 * transcriber gets its engine from a factory, which lets a test put in its own. Counters and
 * probes are read after finish() or close() has returned, since both wait for the work before
 * them. The engine test calls finish() on a second thread, because it waits for results that the
 * test has yet to deliver.
 */
#include "app/meetings/live/MeetingStreamingTranscriber.h"
#include "app/meetings/live/MeetingStreamingTranscriberEngine.h"
#include "app/meetings/live/MeetingStreamingTranscriberFeed.h"
#include "platform/speech/ScriptedSpeechAnalyzer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace orv {
namespace {

// An engine that counts its calls and can be made to fail its start.
struct CountingSession final : MeetingStreamingTranscriberSession {
  // Shared with Counts, so the numbers can still be read whatever becomes of the session, which is
  // handed over to the transcriber.
  std::shared_ptr<std::atomic<int>> starts, appends, finishes;
  bool failStart = false;
  void start() override {
    // Counted before the throw, so a failed start counts as well.
    ++*starts;
    if (failStart)
      throw MeetingLiveError::helper("On-device transcription is not available.");
  }
  void append(const MeetingAudioChunk&) override { ++*appends; }
  void finish() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // lets a second caller arrive
    ++*finishes;
  }
};

struct Counts {
  std::shared_ptr<std::atomic<int>> starts = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> appends = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> finishes = std::make_shared<std::atomic<int>>(0);
  bool failStart = false;
  MeetingStreamingTranscriber::SessionFactory factory() {
    // The fields are read when the engine is made, so failStart must be set before that and this
    // Counts must still exist then.
    return [this](MeetingTrack, std::vector<std::string>, auto, auto) {
      auto s = std::make_unique<CountingSession>();
      s->starts = starts;
      s->appends = appends;
      s->finishes = finishes;
      s->failStart = failStart;
      return s;
    };
  }
};

// The track is fixed to system. CountingSession ignores the chunk's content, so this also serves
// the microphone transcriber in the first test.
MeetingAudioChunk chunk(int64_t start, size_t n, double rate = 16000) {
  return {MeetingTrack::system, std::vector<float>(n, 0.1f), rate, start, false};
}

TEST(MeetingStreamingTranscriberTest, FinishRunsTheEngineFinishOnceForConcurrentCallers) {
  Counts counts;
  MeetingStreamingTranscriber transcriber(MeetingTrack::microphone, {}, counts.factory());
  transcriber.start();
  transcriber.append(chunk(0, 10));
  // Two callers race here: whichever comes second must wait for the first one's finish without
  // starting another.
  std::thread other([&] { transcriber.finish(); });
  transcriber.finish();
  other.join();
  // A call long after the end returns without reaching the engine again.
  transcriber.finish();
  EXPECT_EQ(counts.finishes->load(), 1);
  EXPECT_TRUE(transcriber.updates()->isFinished());
  transcriber.append(chunk(10, 10)); // after closing: dropped
  transcriber.start();               // a late start makes no engine
  EXPECT_EQ(counts.appends->load(), 1);
  EXPECT_EQ(counts.starts->load(), 1);
}

TEST(MeetingStreamingTranscriberTest, FinishWithoutAStartOnlyEndsTheUpdates) {
  Counts counts;
  MeetingStreamingTranscriber transcriber(MeetingTrack::system, {}, counts.factory());
  transcriber.finish();
  EXPECT_TRUE(transcriber.updates()->isFinished());
  // Returns at once: on a finished stream with nothing queued, next() reports the end instead of
  // waiting.
  EXPECT_FALSE(transcriber.updates()->next());
  EXPECT_EQ(counts.finishes->load(), 0);
}

TEST(MeetingStreamingTranscriberTest, AFailedStartIsKeptAndTheFinishStillCompletes) {
  Counts counts;
  counts.failStart = true;
  MeetingStreamingTranscriber transcriber(MeetingTrack::system, {}, counts.factory());
  transcriber.start();
  transcriber.finish();
  // start() does not throw to its caller; the error is stored, and the finish that follows does
  // not replace it.
  EXPECT_EQ(transcriber.storedError(),
            MeetingLiveError::helper("On-device transcription is not available."));
  EXPECT_TRUE(transcriber.updates()->isFinished());
}

TEST(MeetingStreamingTranscriberStatusTest, OnlyTheFirstErrorCounts) {
  MeetingStreamingTranscriberStatus status;
  EXPECT_TRUE(status.record(MeetingLiveError::helper("first")));
  EXPECT_FALSE(status.record(MeetingLiveError::helper("Could not finalise the live transcript.")));
  EXPECT_EQ(status.storedError(), MeetingLiveError::helper("first"));
}

// Collects what a feed yields.
struct FeedProbe {
  std::vector<std::pair<double, size_t>> buffers; // start seconds, frames
  std::vector<MeetingLiveError> failures;
  int inputEnds = 0;
  // Makes the feed see a full input. A refused buffer is still recorded in buffers.
  bool refuse = false;
  // The callbacks write to this probe from the feed's queue without a lock, so a test reads it
  // only after close() and keeps it alive until then.
  std::shared_ptr<MeetingStreamingTranscriberFeed> make() {
    return MeetingStreamingTranscriberFeed::create(
        MeetingTrack::system,
        [this](std::vector<float> samples, double start) {
          buffers.emplace_back(start, samples.size());
          return !refuse;
        },
        [this] { ++inputEnds; }, [this](const MeetingLiveError& e) { failures.push_back(e); });
  }
  size_t total() const {
    size_t n = 0;
    for (auto& b : buffers)
      n += b.second;
    return n;
  }
};

TEST(MeetingStreamingTranscriberFeedTest, OutputIsTrimmedToTheOwedFramesAndContiguous) {
  FeedProbe probe;
  auto feed = probe.make();
  // Held until the analyser's rate is known.
  for (int i = 0; i < 10; ++i)
    feed->append(chunk(int64_t(i) * 4410, 4410, 44100));
  feed->setOutputRate(16000);
  for (int i = 10; i < 100; ++i)
    feed->append(chunk(int64_t(i) * 4410, 4410, 44100));
  feed->close();
  // 100 chunks of 4,410 frames are 10 s, which owe 160,000 frames at 16 kHz. Up to ten may be
  // missing at the end, but none may be extra.
  EXPECT_EQ(feed->inputFrames(), 441000);
  EXPECT_LE(feed->outputFrames(), 160000);
  EXPECT_GE(feed->outputFrames(), 159990);
  // The feed's own count has to agree with what was really handed over.
  EXPECT_EQ(probe.total(), size_t(feed->outputFrames()));
  size_t next = 0; // each buffer starts where the previous one ended
  for (auto& [start, frames] : probe.buffers) {
    EXPECT_DOUBLE_EQ(start, double(next) / 16000);
    next += frames;
  }
  EXPECT_EQ(probe.inputEnds, 1);
  feed->close(); // closing an ended feed does nothing
  EXPECT_EQ(probe.inputEnds, 1);
  EXPECT_TRUE(probe.failures.empty());
}

TEST(MeetingStreamingTranscriberFeedTest, AJumpInPositionsIsHeardAsSilence) {
  FeedProbe probe;
  auto feed = probe.make();
  feed->setOutputRate(16000);
  feed->append(chunk(0, 1600));
  feed->append(chunk(4800, 1600)); // 3,200 samples lost before it
  feed->append(chunk(5600, 1600)); // overlaps by 800: only the new half counts
  feed->close();
  // 1,600 samples of audio, 3,200 of silence, 1,600 of audio up to position 6,400 and the last 800
  // of the third chunk make 7,200, which is also where that chunk ends.
  EXPECT_EQ(feed->inputFrames(), 7200);
  // Both rates are 16 kHz, so each input frame owes exactly one output frame.
  EXPECT_EQ(feed->outputFrames(), 7200);
}

TEST(MeetingStreamingTranscriberFeedTest, AFullInputFailsTheFeedOnce) {
  FeedProbe probe;
  probe.refuse = true;
  auto feed = probe.make();
  feed->setOutputRate(16000);
  feed->append(chunk(0, 1600));
  // The first chunk's refusal has already failed the feed when this one is handled, so it must not
  // lead to another yield.
  feed->append(chunk(1600, 1600));
  feed->close();
  ASSERT_EQ(probe.failures.size(), 1u);
  EXPECT_EQ(probe.failures[0], MeetingLiveError::helper(
                                   "Live transcription could not keep up with the meeting audio."));
  EXPECT_EQ(probe.buffers.size(), 1u); // nothing more after the failure
  // The failure ends the input by itself, and the close() after it must not end it a second time.
  EXPECT_EQ(probe.inputEnds, 1);
}

TEST(MeetingStreamingTranscriberEngineTest, ResultsBecomeRevisedAndFinalSegments) {
  ScriptedSpeechAnalyzer analyzer;
  MeetingStreamingTranscriber transcriber = MeetingStreamingTranscriber(
      MeetingTrack::microphone, {"Orvindle"},
      [&](MeetingTrack track, auto context, auto updates, auto status) {
        // The engine writes to the transcriber's own update stream and status, so its results and
        // errors can be read from the transcriber.
        return std::make_unique<MeetingStreamingTranscriberEngine>(
            track, SpeechLocale{"en_US"}, std::move(context), updates, status, analyzer);
      });
  transcriber.start();
  for (int i = 0; i < 20; ++i)
    transcriber.append({MeetingTrack::microphone, std::vector<float>(1600, 0.1f), 16000,
                        int64_t(i) * 1600, false});
  // finish() returns only after the final results, which come from answer() further down; called
  // on this thread it would never get there.
  std::thread finishing([&] { transcriber.finish(); });
  // The analyser's input must have ended before the audio is counted, or pieces still on their way
  // would be missed.
  while (analyzer.started().empty() || !*analyzer.started()[0].finished)
    std::this_thread::yield();
  auto started = analyzer.started()[0];
  EXPECT_EQ(started.options.contextualStrings, std::vector<std::string>{"Orvindle"});
  size_t fed = 0;
  for (auto& piece : *started.audio)
    fed += piece.size();
  // 20 chunks of 1,600 samples, or 2 s; the end times of 2,000 ms below follow from this.
  EXPECT_EQ(fed, 32000u);
  // Five results make four updates. The repeated text is skipped, the third result is trimmed and
  // becomes revision 2, and the final one is revision 3 of the same segment. Text after a final
  // result opens a new segment, mic-2.
  analyzer.answer(0, {{"hello", {}, false},
                      {"hello", {}, false},
                      {" hello there ", {}, false},
                      {"hello there.", {}, true},
                      {"next", {}, false}});
  finishing.join();
  std::vector<MeetingTranscriptSegment> segments;
  // The stream has ended by now, so the loop takes what is queued and then stops instead of
  // waiting.
  while (auto update = transcriber.updates()->next())
    segments.push_back(update->segment);
  ASSERT_EQ(segments.size(), 4u);
  EXPECT_EQ(segments[0].id, "mic-1");
  EXPECT_EQ(segments[1].id, "mic-1");
  EXPECT_EQ(segments[1].text, "hello there");
  EXPECT_EQ(segments[1].revision, 2);
  EXPECT_EQ(segments[2].id, "mic-1");
  EXPECT_TRUE(segments[2].isFinal);
  EXPECT_EQ(segments[2].revision, 3);
  EXPECT_EQ(segments[2].endMs, 2000);
  ASSERT_EQ(segments[2].words.size(), 2u);
  EXPECT_EQ(segments[2].words[1].endMs, 2000);
  EXPECT_EQ(segments[3].id, "mic-2");
  EXPECT_FALSE(segments[3].isFinal);
  // The new segment begins where the final one ended, so the two do not overlap.
  EXPECT_EQ(segments[3].startMs, 2000);
  EXPECT_FALSE(transcriber.storedError());
}

TEST(MeetingStreamingTranscriberEngineTest, WithoutAModelTheEngineDoesNotStart) {
  ScriptedSpeechAnalyzer analyzer;
  analyzer.available = false;
  auto transcriber = MeetingStreamingTranscriber::onDevice(MeetingTrack::system, {}, analyzer,
                                                           SpeechLocale{"en_US"});
  transcriber->start();
  transcriber->finish();
  // start() returns normally even without a model; the reason is found only here.
  EXPECT_EQ(transcriber->storedError(),
            MeetingLiveError::helper("On-device transcription is not available."));
  // The engine gave up before it opened any analysis, so there is nothing to end.
  EXPECT_TRUE(analyzer.started().empty());
}

} // namespace
} // namespace orv
