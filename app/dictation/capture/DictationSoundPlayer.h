#pragma once

#include "base/Clock.h"
#include "base/Executor.h"
#include "platform/audio/CueOutput.h"

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

// The process-wide player of the short cues that mark a dictation take (start, stop, cancel,
// error, milestone). The cues are rendered once from a few tones, on a thread of their own from
// the player's construction (a start does not wait for them; the first cue read waits for the
// rendering); playing one only hands its samples to the one voice. Cues are kept out of recordings:
// none plays while a capture or a meeting runs, and the recorder silences the voice when capture
// begins (except for a start cue still inside its 110 ms window). Main thread only, except the
// flags.
class DictationSoundPlayer {
public:
  using Buffer = std::vector<float>; // mono samples at `sampleRate`

private:
  struct Cues {
    Buffer start, stop, cancel, error, milestone;
  };

public:
  // One partial of a cue.
  struct Tone {
    double frequency = 0;   // Hz
    double startOffset = 0; // seconds from the start of the cue
    double peak = 0;        // linear peak of this tone, full scale 1.0
    double attack = 0;      // seconds of raised-cosine fade-in
    double fastDecay = 0;   // time constants (seconds) of the two decays
    double slowDecay = 0;
    double mix = 0;            // weight of the fast decay
    double secondHarmonic = 0; // relative to the fundamental
    double thirdHarmonic = 0;
  };
  // One of the five cues, read as its buffer: reading it waits until the cues are rendered.
  class CueSound {
  public:
    CueSound(std::shared_future<Cues> cues, Buffer Cues::*which)
        : cues_(std::move(cues)), which_(which) {}
    const Buffer& buffer() const { return cues_.get().*which_; }
    operator const Buffer&() const { return buffer(); }
    size_t size() const { return buffer().size(); }
    bool empty() const { return buffer().empty(); }
    Buffer::const_iterator begin() const { return buffer().begin(); }
    Buffer::const_iterator end() const { return buffer().end(); }

  private:
    std::shared_future<Cues> cues_;
    Buffer Cues::*which_;
  };

  // The voice every cue plays on; stopping it silences the cue that is sounding.
  class PlayerNode {
  public:
    void stop() {
      stops_.fetch_add(1);
      if (output_)
        output_->stop();
    }
    int stopCount() const { return stops_.load(); }

  private:
    friend class DictationSoundPlayer;
    CueOutput* output_ = nullptr;
    std::atomic<int> stops_{0};
  };

  struct Environment {
    const Clock& clock;
    Executor& main;
    std::function<bool()> soundsEnabled; // the cue setting, read at every play
    std::unique_ptr<CueOutput> output;   // none: a player that never sounds
  };

  static constexpr double sampleRate = 44100;
  static constexpr double startCueWindow = 0.110;
  static constexpr double minimumSpacing = 0.065;
  static constexpr float outputGain = 0.6f;

  static DictationSoundPlayer& shared();

  // A player without a voice: the flags and the node work, no cue sounds.
  DictationSoundPlayer();
  explicit DictationSoundPlayer(Environment environment);
  ~DictationSoundPlayer();
  DictationSoundPlayer(const DictationSoundPlayer&) = delete;
  DictationSoundPlayer& operator=(const DictationSoundPlayer&) = delete;

  static Buffer renderCue(const std::vector<Tone>& tones, double duration, double rate);

  // Starts the voice when it is not running; returns at once (the connection is made on the
  // voice's own thread).
  void prewarm();
  bool engineRunning() const { return output_ && output_->isRunning(); }
  // Plays one of the five cues; false when it was not played (off, capturing, a meeting runs,
  // too soon after the last cue, or no voice). A dropped cue is never queued.
  bool play(const Buffer& cue);
  // Plays the start cue and, when it played, keeps `startCueRinging` for its 110 ms window.
  bool playStartCue();
  void endStartCueRinging();

  // Whether a meeting is starting, recording or being processed; set by the application.
  void setMeetingBusyCheck(std::function<bool()> check) { meetingBusy_ = std::move(check); }
  bool isMeetingBusy() const { return meetingBusy_ && meetingBusy_(); }

  std::optional<TimePoint> lastPlayback; // none: the distant past
  std::atomic<bool> captureActive{false};
  std::atomic<bool> startCueRinging{false};
  PlayerNode playerNode;
  const CueSound startBuffer, stopBuffer, cancelBuffer, errorBuffer, milestoneBuffer;

private:
  // The five cues, rendered on a thread of their own (here where none can be had when they are
  // first read): they took a tenth of a start.
  static std::shared_future<Cues> renderCues();
  DictationSoundPlayer(Environment environment, std::shared_future<Cues> cues);

  const Clock& clock_;
  Executor& main_;
  std::function<bool()> soundsEnabled_;
  std::function<bool()> meetingBusy_;
  std::unique_ptr<CueOutput> output_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0); // for the ringing window's task
};

} // namespace orv
