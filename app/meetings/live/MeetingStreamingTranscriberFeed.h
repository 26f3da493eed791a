#pragma once

#include "base/SerialQueue.h"
#include "common/MeetingAudioChunk.h"
#include "common/MeetingLiveError.h"
#include "platform/audio/AudioConverter.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

// Converts a track's chunks into the analyser's input with exact sample bookkeeping: the
// analyser never gets more frames than the input justifies, and each buffer starts where the
// previous one ended. Every operation runs on the feed's own serial queue.
class MeetingStreamingTranscriberFeed
    : public std::enable_shared_from_this<MeetingStreamingTranscriberFeed> {
public:
  // Takes one converted buffer and its start in seconds on the analyser's time line; false when
  // the input is full and the buffer was not taken.
  using Yield = std::function<bool(std::vector<float> samples, double startSeconds)>;
  // Called once when the analyser's input ends (closed or failed).
  using InputEnded = std::function<void()>;
  // Called once with the feed's first failure, from the queue.
  using Failure = std::function<void(const MeetingLiveError&)>;

  static std::shared_ptr<MeetingStreamingTranscriberFeed>
  create(MeetingTrack track, Yield yield, InputEnded inputEnded, Failure onFailure);

  // The analyser's rate, once known: the chunks held until then are converted.
  void setOutputRate(double rate);
  void append(MeetingAudioChunk chunk);
  // Drains the converter and ends the input; returns once done. Not from the queue.
  void close();
  // Ends the input without draining (the engine is going away); does not wait.
  void abandon();
  // Waits for the queue; then the counters below are settled.
  void sync() { queue_.sync(); }
  int64_t inputFrames() const { return inputFrames_; }
  int64_t outputFrames() const { return outputFrames_; }
  std::optional<MeetingLiveError> failure() const { return failure_; }

  // Converted buffers are at most this long while draining.
  static constexpr size_t drainCapacity = 4096;

private:
  MeetingStreamingTranscriberFeed(MeetingTrack track, Yield yield, InputEnded inputEnded,
                                  Failure onFailure);
  void place(const MeetingAudioChunk& chunk);
  void convert(const std::vector<float>& samples);
  void drain();
  bool yieldBuffer(PcmBuffer& buffer);
  void fail(MeetingLiveError error);
  void end();

  SerialQueue queue_;
  MeetingTrack track_;
  Yield yield_;
  InputEnded inputEnded_;
  Failure onFailure_;
  double inputRate_ = 0;
  std::optional<double> outputRate_;
  std::unique_ptr<AudioConverter> converter_;
  std::vector<MeetingAudioChunk> pending_;
  int64_t pendingSamples_ = 0;
  std::optional<double> origin_;
  std::optional<int64_t> expectedSample_;
  int64_t inputFrames_ = 0;
  int64_t outputFrames_ = 0;
  bool ended_ = false;
  std::optional<MeetingLiveError> failure_;
};

} // namespace orv
