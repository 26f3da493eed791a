/*
 * Stands in for speech recognition and speaker separation in meeting tests, with results that
 * depend only on the audio fed in. The transcriber adds up audible samples and, at each full
 * second, yields the next line on a stream that all callers of updates() share; the diariser
 * returns no turns.
 */
#pragma once

#include "app/meetings/live/MeetingDiarising.h"
#include "app/meetings/live/MeetingStreamingTranscribing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::testing {

// Hears a track: one final segment for every second of audio that carries sound, saying the
// track's lines in turn.
class HearingTranscriber final : public MeetingStreamingTranscribing {
public:
  // `lines` must not be empty, because its size divides the running number.
  HearingTranscriber(MeetingTrack track, std::vector<std::string> lines)
      : track_(track), lines_(std::move(lines)) {}
  std::shared_ptr<MeetingTranscriptUpdateStream> updates() const override { return stream_; }
  void start() override {}
  void append(const MeetingAudioChunk& chunk) override {
    ++chunks;
    float peak = 0;
    for (float s : chunk.samples)
      peak = std::max(peak, std::abs(s));
    // Quiet chunks and gap padding are counted in `chunks` but add nothing to the heard second,
    // nor do they reset it.
    if (peak < 0.05f || chunk.isGapPadding)
      return;
    heard_ += int64_t(chunk.samples.size());
    if (heard_ < int64_t(chunk.sampleRate))
      return;
    // Any surplus is dropped: at 16000 Hz, ten chunks of 1600 samples give one segment.
    heard_ = 0;
    MeetingTranscriptSegment segment;
    segment.id = (track_ == MeetingTrack::microphone ? "mic-" : "sys-") + std::to_string(next_);
    segment.track = track_;
    segment.endMs = int64_t(double(chunk.startSample + int64_t(chunk.samples.size())) * 1000 /
                            chunk.sampleRate);
    segment.startMs = segment.endMs - 1000;
    // The id above uses the same number before it moves on, so with two lines "mic-2" says the
    // first line again.
    segment.text = lines_[size_t(next_++) % lines_.size()];
    segment.isFinal = true;
    stream_->yield({segment});
  }
  void finish() override { stream_->finish(); }

  std::atomic<int> chunks{0};

private:
  MeetingTrack track_;
  std::vector<std::string> lines_;
  std::shared_ptr<MeetingTranscriptUpdateStream> stream_ =
      std::make_shared<MeetingTranscriptUpdateStream>();
  int64_t heard_ = 0;
  int next_ = 0;
};

// Tells no speakers apart.
class SilentDiariser final : public MeetingDiarising {
public:
  void append(const MeetingAudioChunk&) override {}
  void reset() override {}
  std::vector<MeetingSpeakerTurn> finish() override { return {}; }
};

} // namespace orv::testing
