#pragma once

#include "common/MeetingAudioChunk.h"
#include "common/MeetingSpeakerTurn.h"
#include "platform/diarisation/SpeakerDiarisationSegment.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace orv {

// One track's diarisation state: the recent audio at 16 kHz (positions are 16 kHz samples from
// the track's first sample, 16 to the millisecond), how far turns are settled, and the voice
// centroids that keep local labels (L1, L2, ...) stable across runs.
class MeetingFluidDiariserSession {
public:
  // One diarisation run over 16 kHz samples; throws MeetingLiveError.
  using Diarise =
      std::function<std::vector<SpeakerDiarisationSegment>(const std::vector<float>& samples)>;
  using Range = std::pair<int64_t, int64_t>; // half-open

  // Chosen: a run every 5 s over the last 60 s of audio.
  static constexpr int64_t defaultStep = 80000;
  static constexpr int64_t defaultWindow = 960000;
  static constexpr int64_t holdback = 48000; // a live run settles up to 3 s behind the audio

  MeetingFluidDiariserSession(MeetingTrack track, Diarise diarise, int64_t step = defaultStep,
                              int64_t window = defaultWindow);

  // Exclusive use for a whole run, first come first served.
  void acquire();
  void release();
  // Callers waiting in acquire().
  size_t waiting() const;

  // Takes one chunk (any rate) and tells whether a live run is due; the caller makes it.
  bool intake(const MeetingAudioChunk& chunk);
  // One pass that advances `settled`: up to the end when `final`, else up to 3 s behind it.
  std::vector<MeetingSpeakerTurn> run(bool final);
  size_t matchCentroid(const std::vector<float>& embedding);
  void updateCentroid(size_t label, const std::vector<float>& embedding, float weight);

  // State, for the adapter and for tests; `audio`'s first sample is at `start`.
  struct State {
    std::vector<float> audio;
    int64_t start = 0;
    int64_t end = 0;
    int64_t settled = 0;
    std::optional<int64_t> nextRun;
    std::vector<Range> speechEligible;
    std::vector<std::vector<float>> centroids;
    std::vector<float> centroidWeights;
  };
  State state() const;
  void setState(State state);

private:
  void keepSpeech(int64_t from, const std::vector<float>& samples);

  const MeetingTrack track_;
  const Diarise diarise_;
  const int64_t step_;
  const int64_t window_;
  mutable std::mutex mutex_; // guards `s_`; never held across a run's diarisation
  State s_;
  // A ticket queue: the holder's ticket is `serving_`, waiters hold the later ones.
  mutable std::mutex turnLock_;
  std::condition_variable turnWake_;
  uint64_t nextTicket_ = 0, serving_ = 0;
};

} // namespace orv
