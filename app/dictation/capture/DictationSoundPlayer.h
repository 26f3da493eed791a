#pragma once

#include <atomic>

namespace orv {

// The process-wide cue player, as far as the recorder needs it: whether a capture is active
// (no cue starts then), whether the start cue is still sounding, and the node that plays every
// cue. The take controller brings the cues themselves.
class DictationSoundPlayer {
public:
  // Plays the cues; stopping it silences the cue that is sounding.
  class PlayerNode {
  public:
    void stop() { stops_.fetch_add(1); }
    int stopCount() const { return stops_.load(); }

  private:
    std::atomic<int> stops_{0};
  };

  static DictationSoundPlayer& shared() {
    static DictationSoundPlayer player;
    return player;
  }

  // Readies the player ahead of the first cue. The cue sounds arrive with the take
  // controller; until then this only marks the player ready.
  void prewarm() { engineRunning.store(true); }

  std::atomic<bool> engineRunning{false};
  std::atomic<bool> captureActive{false};
  std::atomic<bool> startCueRinging{false};
  PlayerNode playerNode;
};

} // namespace orv
