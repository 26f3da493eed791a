/*
 * Resamples captured audio to mono at one rate and cuts it into chunks per track. Samples pass
 * from the converter through `keep` into `pending`, and `deliver` stamps each chunk with its start
 * and posts it to the serial queue. `append`, `appendGap` and `finish` hold `lock_` throughout
 * that work, which lets both tracks share `output_` and keeps chunks queued in clock order. The
 * queued task takes the lock again only to fetch the handler.
 */
#include "app/meetings/live/MeetingAudioFeed.h"

#include "base/Log.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

void reportConversionFailure() {
  Log::line("MeetingAudioFeed", "PCM conversion failed");
}

} // namespace

std::shared_ptr<MeetingAudioFeed> MeetingAudioFeed::create(double sampleRate, size_t chunkSize) {
  if (!std::isfinite(sampleRate) || !(sampleRate > 0) || chunkSize < 1 || chunkSize > 0xFFFFFFFFu)
    return nullptr;
  // The constructor is private, so `make_shared` can't reach it; shared ownership is required
  // because `deliver` calls `weak_from_this`.
  return std::shared_ptr<MeetingAudioFeed>(new MeetingAudioFeed(sampleRate, chunkSize));
}

MeetingAudioFeed::MeetingAudioFeed(double sampleRate, size_t chunkSize)
    : sampleRate_(sampleRate), chunkSize_(chunkSize), outputFormat_{sampleRate, 1},
      delivery_(std::make_shared<SerialQueue>("orvindle.meeting.audio-feed")),
      output_(PcmBuffer::make(outputFormat_, chunkSize)) {}

MeetingAudioFeed::~MeetingAudioFeed() = default;

// Call with `lock_` held. The returned reference survives later insertions, since map nodes don't
// move.
MeetingAudioFeed::TrackState& MeetingAudioFeed::state(MeetingTrack track) {
  auto it = tracks_.find(track);
  if (it == tracks_.end()) {
    it = tracks_.emplace(track, TrackState{}).first;
    it->second.pending.reserve(chunkSize_);
  }
  return it->second;
}

void MeetingAudioFeed::append(const PcmBuffer& buffer, MeetingTrack track) {
  double rate = buffer.format.sampleRate;
  if (buffer.frameLength == 0 || !std::isfinite(rate) || !(rate > 0) ||
      buffer.format.channels == 0 || buffer.channels.size() < buffer.format.channels)
    return;
  std::lock_guard guard(lock_);
  TrackState& s = state(track);
  if (!s.converter || s.converter->inputFormat() != buffer.format) {
    if (s.converter)
      drain(s, track); // the old format's owed samples come before any of the new one
    s.converter = AudioConverter::create(buffer.format, outputFormat_);
    if (!s.converter)
      return;
    // If any entry of the map is -1, the output is taken from input channel 0 instead.
    auto map = s.converter->channelMap();
    if (std::find(map.begin(), map.end(), -1) != map.end())
      s.converter->setChannelMap({0});
  }
  // Carrying the rounding error keeps the clock from drifting. At 16000 Hz, buffers of 1000 frames
  // at 44100 Hz are worth 362.81 samples each: three in a row count 363, 363 and 362, leaving a
  // remainder of about 0.44.
  double expected = double(buffer.frameLength) * sampleRate_ / rate + s.frameRemainder;
  if (!std::isfinite(expected))
    return;
  double whole = std::round(expected); // halves away from zero
  s.frameRemainder = expected - whole;
  s.unconvertedFrames += int64_t(whole);
  convert(s, track, &buffer);
}

void MeetingAudioFeed::convert(TrackState& s, MeetingTrack track, const PcmBuffer* input) {
  size_t offset = 0;
  for (;;) {
    size_t consumed = 0;
    bool ok = input ? s.converter->convert(*input, offset, consumed, output_)
                    : s.converter->drain(output_);
    if (!ok) {
      reportConversionFailure();
      s.converter->reset();
      return;
    }
    offset += consumed;
    if (output_.frameLength > 0)
      keep(s, track, output_);
    // A converter that consumes nothing and yields nothing ends the loop, even with input left
    // over.
    bool inputLeft = input && offset < input->frameLength && consumed > 0;
    if (output_.frameLength == 0 && !inputLeft)
      return;
  }
}

void MeetingAudioFeed::drain(TrackState& s, MeetingTrack track) {
  if (!s.converter)
    return;
  convert(s, track, nullptr);
  s.converter->reset(); // ready for more input of the same format
}

void MeetingAudioFeed::keep(TrackState& s, MeetingTrack track, const PcmBuffer& output) {
  // Frames beyond what the input entitles the track to are dropped, so the clock never runs
  // ahead of the captured audio.
  auto taken = size_t(std::min<int64_t>(s.unconvertedFrames, int64_t(output.frameLength)));
  const float* from = output.channels[0].data();
  size_t left = taken;
  while (left > 0) {
    // With chunks of 1600, 1500 samples pending and 400 taken, the first pass adds 100 and
    // delivers a full chunk; the second leaves 300 pending.
    size_t n = std::min(left, chunkSize_ - s.pending.size());
    s.pending.insert(s.pending.end(), from, from + n);
    from += n;
    left -= n;
    if (s.pending.size() == chunkSize_) {
      std::vector<float> full;
      full.reserve(chunkSize_);
      full.swap(s.pending);
      deliver(s, track, std::move(full), false);
    }
  }
  s.unconvertedFrames -= int64_t(taken);
}

void MeetingAudioFeed::flushPending(TrackState& s, MeetingTrack track) {
  if (s.pending.empty())
    return;
  std::vector<float> part;
  part.reserve(chunkSize_);
  part.swap(s.pending);
  deliver(s, track, std::move(part), false);
}

void MeetingAudioFeed::deliver(TrackState& s, MeetingTrack track, std::vector<float> samples,
                               bool gap) {
  MeetingAudioChunk chunk{track, std::move(samples), sampleRate_, s.startSample, gap};
  // The clock advances when a chunk is queued, not when it is handled, so chunks dropped later
  // still count.
  s.startSample += int64_t(chunk.samples.size());
  std::weak_ptr<MeetingAudioFeed> weak = weak_from_this();
  // The weak pointer keeps queued chunks from prolonging the feed's life; once it is gone they are
  // discarded.
  delivery_->post([weak, chunk = std::move(chunk), generation = generation_] {
    auto feed = weak.lock();
    if (!feed)
      return;
    Handler handler;
    {
      // The handler is copied under the lock but called outside it, so it may itself call
      // `setHandler` or `startSample`.
      std::lock_guard guard(feed->lock_);
      if (feed->generation_ == generation && feed->handler_)
        handler = feed->handler_;
    }
    if (handler)
      handler(chunk);
  });
}

void MeetingAudioFeed::appendGap(MeetingTrack track, int64_t frames, double rate) {
  if (frames <= 0 || !std::isfinite(rate) || !(rate > 0))
    return;
  std::lock_guard guard(lock_);
  TrackState& s = state(track);
  double expected = double(frames) * sampleRate_ / rate + s.frameRemainder;
  // The bound is 2^63: a larger value would not fit the `int64_t` cast below. Returning here
  // leaves pending audio and the remainder untouched.
  if (!std::isfinite(expected) || !(expected < 9223372036854775808.0))
    return;
  // Converter first, then `pending`: the drained samples land there and must go out ahead of the
  // silence.
  drain(s, track);
  flushPending(s, track);
  double whole = std::round(expected);
  s.frameRemainder = expected - whole;
  // 12000 frames at 48000 Hz become 4000 samples at 16000 Hz, sent as chunks of 1600, 1600 and
  // 800.
  for (auto left = int64_t(whole); left > 0;) {
    auto n = std::min<int64_t>(left, int64_t(chunkSize_));
    deliver(s, track, std::vector<float>(size_t(n), 0.0f), true);
    left -= n;
  }
}

void MeetingAudioFeed::finish() {
  {
    std::lock_guard guard(lock_);
    for (MeetingTrack track : {MeetingTrack::microphone, MeetingTrack::system}) {
      auto it = tracks_.find(track);
      if (it == tracks_.end())
        continue;
      drain(it->second, track);
      flushPending(it->second, track);
    }
  }
  // Waiting happens after the lock is released, because queued tasks need it to finish. On the
  // queue itself, the wait would be for the very task that is running.
  if (!delivery_->isCurrent())
    delivery_->sync();
}

void MeetingAudioFeed::setHandler(Handler handler) {
  std::lock_guard guard(lock_);
  handler_ = std::move(handler);
  // Queued chunks carry the earlier number and are dropped, even if the same handler is installed
  // again.
  ++generation_;
}

uint64_t MeetingAudioFeed::generation() const {
  std::lock_guard guard(lock_);
  return generation_;
}

int64_t MeetingAudioFeed::startSample(MeetingTrack track) const {
  std::lock_guard guard(lock_);
  auto it = tracks_.find(track);
  return it == tracks_.end() ? 0 : it->second.startSample;
}

} // namespace orv
