/*
 * Drives MeetingAudioFeed with made-up buffers and checks the chunks its handler receives: their
 * sizes, start samples, gap padding and which handler gets them. Chunks are delivered on the
 * feed's own queue, so the tests collect them under a lock and call finish() before they judge the
 * totals. Two tests hold the handler on a condition variable, which keeps later chunks queued
 * while the handler is replaced or the feed is dropped.
 */
#include "app/meetings/live/MeetingAudioFeed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orv {
namespace {

using Track = MeetingTrack;

// Collects what the feed hands over; read after finish().
struct Sink {
  // Guards chunks, which the delivery queue fills while a test may be polling it.
  std::mutex mutex;
  std::vector<MeetingAudioChunk> chunks;

  // The handler keeps a plain pointer to this Sink, so the Sink must still exist whenever a chunk
  // is delivered.
  MeetingAudioFeed::Handler handler() {
    return [this](const MeetingAudioChunk& c) {
      std::lock_guard guard(mutex);
      chunks.push_back(c);
    };
  }
  std::vector<MeetingAudioChunk> of(Track track) {
    std::lock_guard guard(mutex);
    std::vector<MeetingAudioChunk> out;
    for (auto& c : chunks)
      if (c.track == track)
        out.push_back(c);
    return out;
  }
  // Takes no lock itself, because of() does and a std::mutex must not be locked twice by one
  // thread.
  int64_t total(Track track) {
    int64_t n = 0;
    for (auto& c : of(track))
      n += int64_t(c.samples.size());
    return n;
  }
};

// A buffer whose channel c holds value c + 1 + frame / 100000.
PcmBuffer buffer(double rate, uint32_t channels, size_t frames) {
  // Channel 0 starts at 0.1 and channel 1 at 0.2, both rising by 0.000001 a frame, so a sample's
  // value tells its channel and its place in the buffer.
  auto b = PcmBuffer::make({rate, channels}, frames);
  for (uint32_t c = 0; c < channels; ++c)
    for (size_t i = 0; i < frames; ++i)
      b.channels[c][i] = float(c + 1) * 0.1f + float(i) * 1e-6f;
  b.frameLength = frames;
  return b;
}

// Every chunk starts where the previous one of its track ended.
void expectContiguous(const std::vector<MeetingAudioChunk>& chunks) {
  // Starting at 0 also checks that the first chunk opens the time line. An empty list passes, so a
  // caller has to check the amount separately.
  int64_t next = 0;
  for (auto& c : chunks) {
    EXPECT_EQ(c.startSample, next);
    next += int64_t(c.samples.size());
  }
}

TEST(MeetingAudioFeedTest, UnusableBuffersChangeNothing) {
  auto feed = MeetingAudioFeed::create(16000, 4);
  Sink sink;
  feed->setHandler(sink.handler());
  PcmBuffer empty = buffer(16000, 1, 0);
  PcmBuffer zeroRate = buffer(16000, 1, 8);
  zeroRate.format.sampleRate = 0;
  PcmBuffer nanRate = buffer(16000, 1, 8);
  nanRate.format.sampleRate = NAN;
  PcmBuffer noChannels = buffer(16000, 1, 8);
  noChannels.format.channels = 0;
  noChannels.channels.clear();
  for (auto* b : {&empty, &zeroRate, &nanRate, &noChannels})
    feed->append(*b, Track::system);
  // A gap counts only with a positive frame count and a finite, positive rate; each of these three
  // calls breaks one of those conditions.
  feed->appendGap(Track::system, 0, 16000);
  feed->appendGap(Track::system, 100, NAN);
  feed->appendGap(Track::system, 100, -16000);
  feed->finish();
  EXPECT_TRUE(sink.chunks.empty());
  EXPECT_EQ(feed->startSample(Track::system), 0);
  EXPECT_FALSE(MeetingAudioFeed::create(0, 10));
  EXPECT_FALSE(MeetingAudioFeed::create(16000, 0));
}

TEST(MeetingAudioFeedTest, EqualRatesGiveFullChunksOfChannelZeroAndAShortLastOne) {
  auto feed = MeetingAudioFeed::create(16000, 1000);
  Sink sink;
  feed->setHandler(sink.handler());
  // 5 × 700 = 3,500 frames fill three chunks of 1,000 and leave 500, which only finish() sends
  // out.
  for (int i = 0; i < 5; ++i)
    feed->append(buffer(16000, 2, 700), Track::microphone);
  feed->finish();
  auto chunks = sink.of(Track::microphone);
  ASSERT_EQ(chunks.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(chunks[i].startSample, int64_t(i * 1000));
    EXPECT_EQ(chunks[i].samples.size(), 1000u);
    EXPECT_FALSE(chunks[i].isGapPadding);
    EXPECT_EQ(chunks[i].sampleRate, 16000);
  }
  EXPECT_EQ(chunks[3].samples.size(), 500u);
  EXPECT_FLOAT_EQ(chunks[0].samples[0], 0.1f); // channel 0 only
  // Each buffer restarts its ramp, so sample 701 is frame 1 of the second buffer. This shows that
  // no sample is lost or doubled where two buffers meet.
  EXPECT_FLOAT_EQ(chunks[0].samples[701], 0.1f + 1e-6f);
  EXPECT_EQ(sink.total(Track::microphone), 3500);
}

TEST(MeetingAudioFeedTest, ConversionNeverDeliversMoreThanIsOwed) {
  // 1,024 frames at 44.1 kHz owe 372, 371, 372, ... frames at 16 kHz.
  auto feed = MeetingAudioFeed::create(16000, 2);
  Sink sink;
  feed->setHandler(sink.handler());
  double remainder = 0;
  int64_t owed = 0;
  std::vector<int64_t> firstOwed;
  for (int i = 0; i < 200; ++i) {
    feed->append(buffer(44100, 2, 1024), Track::system);
    // The rounding error is carried on: 371.52 rounds to 372 and leaves -0.48, the next 371.04
    // gives 371 and the one after, 371.56, gives 372.
    double expected = 1024 * 16000.0 / 44100 + remainder;
    double whole = std::round(expected);
    remainder = expected - whole;
    owed += int64_t(whole);
    if (i < 3)
      firstOwed.push_back(int64_t(whole));
    // Checked after each buffer, because a surplus that evens out later would not show in the
    // final total.
    EXPECT_LE(feed->startSample(Track::system), owed) << "after buffer " << i;
  }
  EXPECT_EQ(firstOwed, (std::vector<int64_t>{372, 371, 372}));
  feed->finish();
  EXPECT_EQ(owed, 74304); // 204,800 × 16,000 ÷ 44,100 = 74,303.86
  EXPECT_LE(sink.total(Track::system), owed);
  // One frame too few at the end is accepted, one too many is not.
  EXPECT_GE(sink.total(Track::system), owed - 1);
  expectContiguous(sink.of(Track::system));
}

TEST(MeetingAudioFeedTest, AGapClosesTheRealAudioAndPadsWithZeros) {
  struct Case {
    int64_t gapFrames;
    double gapRate;
    std::vector<size_t> padding;
  };
  // 30,000 frames at 48 kHz last as long as 10,000 at 16 kHz and so give the same padding. One
  // frame at 48 kHz is a third of an output sample and rounds to 0.
  const Case cases[] = {
      {16000, 16000, {4000, 4000, 4000, 4000}},
      {10000, 16000, {4000, 4000, 2000}},
      {30000, 48000, {4000, 4000, 2000}}, // counted at the capture's rate
      {1, 48000, {}},                     // rounds to nothing: only the flush
  };
  for (const auto& c : cases) {
    auto feed = MeetingAudioFeed::create(16000, 4000);
    Sink sink;
    feed->setHandler(sink.handler());
    // Half a chunk of real audio: the gap has to send it out as a short chunk, not fill it up with
    // zeros, or real and padded samples would share one flag.
    feed->append(buffer(16000, 1, 2000), Track::system);
    feed->appendGap(Track::system, c.gapFrames, c.gapRate);
    feed->finish();
    auto chunks = sink.of(Track::system);
    ASSERT_EQ(chunks.size(), c.padding.size() + 1) << c.gapFrames;
    EXPECT_EQ(chunks[0].samples.size(), 2000u);
    EXPECT_FALSE(chunks[0].isGapPadding);
    for (size_t i = 0; i < c.padding.size(); ++i) {
      EXPECT_TRUE(chunks[i + 1].isGapPadding);
      EXPECT_EQ(chunks[i + 1].samples, std::vector<float>(c.padding[i], 0.0f));
    }
    expectContiguous(chunks);
  }
}

TEST(MeetingAudioFeedTest, AFormatChangeMidChunkKeepsTheClock) {
  auto feed = MeetingAudioFeed::create(16000, 1600);
  Sink sink;
  feed->setHandler(sink.handler());
  for (int i = 0; i < 7; ++i)
    feed->append(buffer(48000, 2, 960), Track::microphone); // 320 each: 2,240 owed
  for (int i = 0; i < 10; ++i)
    feed->append(buffer(44100, 1, 441), Track::microphone); // 160 each: 1,600 owed
  feed->append(buffer(16000, 1, 300), Track::microphone);
  feed->finish();
  auto chunks = sink.of(Track::microphone);
  expectContiguous(chunks);
  int64_t total = sink.total(Track::microphone);
  // Up to two frames may be missing over the two resampled formats, but none may be extra.
  EXPECT_LE(total, 2240 + 1600 + 300);
  EXPECT_GE(total, 2240 + 1600 + 300 - 2);
  // The last chunk may be short and is left out. Adding 1 to i, instead of subtracting 1 from the
  // unsigned size, keeps the loop right for an empty list.
  for (size_t i = 0; i + 1 < chunks.size(); ++i)
    EXPECT_EQ(chunks[i].samples.size(), 1600u);
}

TEST(MeetingAudioFeedTest, FinishTwiceAndFromTheHandler) {
  auto feed = MeetingAudioFeed::create(16000, 100);
  Sink sink;
  std::atomic<int> finishedInHandler{0};
  feed->setHandler([&](const MeetingAudioChunk& c) {
    feed->finish(); // on the delivery queue: must not wait for itself
    ++finishedInHandler;
    sink.handler()(c);
  });
  feed->append(buffer(16000, 1, 250), Track::microphone);
  feed->finish();
  size_t after = sink.chunks.size();
  // 250 frames make chunks of 100, 100 and 50, so the handler runs three times.
  EXPECT_EQ(after, 3u);
  feed->finish();
  EXPECT_EQ(sink.chunks.size(), after);
  EXPECT_EQ(finishedInHandler.load(), 3);
  // The handler refers to locals that are destroyed before the feed, so it is removed first.
  feed->setHandler({});
}

TEST(MeetingAudioFeedTest, ChunksOfAnEarlierGenerationNeverReachAHandler) {
  auto feed = MeetingAudioFeed::create(16000, 100);
  std::mutex mutex;
  std::condition_variable wake;
  bool go = false;
  Sink first, second;
  feed->setHandler([&](const MeetingAudioChunk& c) {
    first.handler()(c);
    // The Sink's own lock is free again here, so the polling loop below can see the first chunk
    // while this handler waits.
    std::unique_lock hold(mutex);
    wake.wait(hold, [&] { return go; }); // keeps the rest waiting in the queue
  });
  feed->append(buffer(16000, 1, 500), Track::system); // five chunks queued
  for (;;) {                                          // until the first one is in the handler
    std::lock_guard guard(first.mutex);
    if (!first.chunks.empty())
      break;
  }
  const uint64_t before = feed->generation();
  // This has to return while the first handler is still blocked, since go is set only afterwards.
  // The four chunks still queued belong to the old generation and reach neither handler.
  feed->setHandler(second.handler());
  EXPECT_GT(feed->generation(), before);
  {
    std::lock_guard guard(mutex);
    go = true;
  }
  wake.notify_all();
  feed->append(buffer(16000, 1, 100), Track::system);
  feed->finish();
  EXPECT_EQ(first.chunks.size(), 1u);
  ASSERT_EQ(second.chunks.size(), 1u);
  // Dropped chunks keep their place on the time line, so the next one starts at 500 and not at
  // 100.
  EXPECT_EQ(second.chunks[0].startSample, 500);

  feed->setHandler({}); // removed: nothing more is handed over
  feed->append(buffer(16000, 1, 100), Track::system);
  feed->finish();
  EXPECT_EQ(second.chunks.size(), 1u);
}

TEST(MeetingAudioFeedTest, ChunksStillQueuedWhenTheFeedGoesAreDropped) {
  Sink sink;
  std::mutex mutex;
  std::condition_variable wake;
  bool go = false;
  std::weak_ptr<MeetingAudioFeed> gone;
  {
    auto feed = MeetingAudioFeed::create(16000, 100);
    gone = feed;
    feed->setHandler([&](const MeetingAudioChunk& c) {
      sink.handler()(c);
      std::unique_lock hold(mutex);
      wake.wait(hold, [&] { return go; });
    });
    feed->append(buffer(16000, 1, 300), Track::system); // three chunks queued
    for (;;) {
      std::lock_guard guard(sink.mutex);
      if (!sink.chunks.empty())
        break;
    }
  } // the owner drops the feed while the first chunk is in the handler
  {
    std::lock_guard guard(mutex);
    go = true;
  }
  wake.notify_all();
  // The weak pointer expires only when the last strong reference is gone, including one that a
  // running delivery may hold.
  while (!gone.expired())
    std::this_thread::yield();
  // A chunk delivered by mistake would arrive late, so the count is read after a pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the queue's last tasks run
  std::lock_guard guard(sink.mutex);
  EXPECT_EQ(sink.chunks.size(), 1u);
}

TEST(MeetingAudioFeedTest, AGapFromOneThreadWhileAnotherAppends) {
  auto feed = MeetingAudioFeed::create(16000, 1600);
  Sink sink;
  feed->setHandler(sink.handler());
  std::thread microphone([&] {
    for (int i = 0; i < 300; ++i)
      feed->append(buffer(48000, 1, 480), Track::microphone);
  });
  std::thread system([&] {
    for (int i = 0; i < 300; ++i) {
      feed->append(buffer(16000, 1, 160), Track::system);
      if (i % 50 == 0)
        feed->appendGap(Track::system, 1600, 16000);
    }
  });
  microphone.join();
  system.join();
  feed->finish();
  expectContiguous(sink.of(Track::microphone));
  expectContiguous(sink.of(Track::system));
  // The gap falls on i = 0, 50, 100, 150, 200 and 250, hence six. This track needs no conversion,
  // so its total is exact: 48,000 + 9,600 = 57,600. The microphone's is only bounded.
  EXPECT_EQ(sink.total(Track::system), 300 * 160 + 6 * 1600);
  EXPECT_LE(sink.total(Track::microphone), 300 * 160);
}

} // namespace
} // namespace orv
