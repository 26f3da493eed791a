#pragma once

#include "base/SerialQueue.h"
#include "common/MeetingAudioChunk.h"
#include "common/MeetingTrack.h"
#include "platform/audio/AudioConverter.h"
#include "platform/audio/PcmBuffer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace orv {

// Turns the captured audio of a meeting into fixed-size mono chunks at one rate, one stream per
// track, on an exact per-track sample clock: the `startSample` of a chunk is the number of
// samples delivered on its track before it, silence padding included. Chunks reach the single
// handler one at a time, in order, on the feed's own serial queue, never under the feed's lock.
class MeetingAudioFeed : public std::enable_shared_from_this<MeetingAudioFeed> {
public:
  using Handler = std::function<void(const MeetingAudioChunk&)>;

  // Chosen: 16 kHz, the rate the transcriber and the diariser work at, in chunks of 100 ms.
  static constexpr double defaultSampleRate = 16000;
  static constexpr size_t defaultChunkSize = 1600;

  // Nothing when the rate is not finite and positive or the chunk size is not in 1...2^32−1.
  static std::shared_ptr<MeetingAudioFeed> create(double sampleRate = defaultSampleRate,
                                                  size_t chunkSize = defaultChunkSize);
  ~MeetingAudioFeed();
  MeetingAudioFeed(const MeetingAudioFeed&) = delete;
  MeetingAudioFeed& operator=(const MeetingAudioFeed&) = delete;

  double sampleRate() const { return sampleRate_; }
  size_t chunkSize() const { return chunkSize_; }

  // Converts and chunks one captured buffer; from any thread. A buffer without frames, with no
  // channels or without a finite positive rate is ignored.
  void append(const PcmBuffer& buffer, MeetingTrack track);
  // The capture filled `frames` frames at `rate` Hz with silence: the real audio before it is
  // delivered first, then the gap as zero-filled padding chunks. Takes the feed's lock itself:
  // callers must not hold it.
  void appendGap(MeetingTrack track, int64_t frames, double rate);
  // Flushes both tracks and returns once every chunk queued so far has been handed over; on the
  // delivery queue itself (from the handler) it returns without waiting.
  void finish();
  // Installs the consumer (an empty handler removes it) and starts a new generation, so chunks
  // queued before the call never reach any handler.
  void setHandler(Handler handler);
  uint64_t generation() const;
  // Samples counted on the track so far, padding included: the start of its next chunk.
  int64_t startSample(MeetingTrack track) const;

private:
  struct TrackState {
    std::unique_ptr<AudioConverter> converter;
    std::vector<float> pending;
    int64_t startSample = 0;
    double frameRemainder = 0;
    int64_t unconvertedFrames = 0;
  };

  MeetingAudioFeed(double sampleRate, size_t chunkSize);
  TrackState& state(MeetingTrack track);
  // Feeds `input` to the track's converter (or, with none, empties it at the end of stream)
  // and keeps what is owed.
  void convert(TrackState& state, MeetingTrack track, const PcmBuffer* input);
  void drain(TrackState& state, MeetingTrack track);
  void keep(TrackState& state, MeetingTrack track, const PcmBuffer& output);
  void flushPending(TrackState& state, MeetingTrack track);
  void deliver(TrackState& state, MeetingTrack track, std::vector<float> samples, bool gap);

  const double sampleRate_;
  const size_t chunkSize_;
  const AudioFormat outputFormat_;
  std::shared_ptr<SerialQueue> delivery_;
  mutable std::mutex lock_;
  Handler handler_;
  uint64_t generation_ = 0;
  std::map<MeetingTrack, TrackState> tracks_;
  PcmBuffer output_; // the conversion buffer, `chunkSize` frames
};

} // namespace orv
