/*
 * Synthesises five short cues from decaying sine tones and plays them when nothing forbids it.
 * Rendering starts when a player is constructed, and the buffers read their cue from one shared
 * result. Each cue goes through play(), which checks the setting, a running capture, meetings and
 * the spacing before it starts the output. The recorder shares captureActive and startCueRinging
 * with this code: the first blocks new cues, the second lets a start cue finish.
 */
#include "app/dictation/capture/DictationSoundPlayer.h"

#include "app/dictation/capture/TakeSettings.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "platform/audio/PulseCueOutput.h"

#include <cmath>
#include <future>
#include <numbers>
#include <system_error>
#include <utility>

namespace orv {
namespace {

using Tone = DictationSoundPlayer::Tone;
using Buffer = DictationSoundPlayer::Buffer;

constexpr double kRate = DictationSoundPlayer::sampleRate;
constexpr double kFadeOutSeconds = 0.006;

Buffer render(std::vector<Tone> tones, double duration) {
  return DictationSoundPlayer::renderCue(tones, duration, kRate);
}

// The five cues: the tones and the length of each.
Buffer startCue() {
  return render({{296.81, 0, 0.0999, 0.0025, 0.00425, 0.011, 0.9, 0, 0},
                 {443.61, 0.032, 0.1532, 0.00275, 0.01575, 0.013, 0.72, 0, 0}},
                0.079);
}
Buffer stopCue() {
  return render({{442.09, 0, 0.1061, 0.00225, 0.0045, 0.013, 0.94, 0, 0},
                 {282.4, 0.048, 0.1471, 0.00275, 0.0095, 0.139, 0.76, 0, 0}},
                0.095);
}
Buffer cancelCue() {
  return render({{442.38, 0, 0.1061, 0.00175, 0.01425, 0.015, 0.74, 0, 0},
                 {196.08, 0.049, 0.1493, 0.001, 0.02575, 0.127, 1.0, 0.04, 0.2}},
                0.15);
}
Buffer errorCue() {
  return render({{220.0, 0, 0.1061, 0.0025, 0.02, 0.09, 0.8, 0, 0},
                 {207.65, 0.09, 0.1471, 0.0025, 0.025, 0.12, 0.8, 0, 0.12}},
                0.26);
}
Buffer milestoneCue() {
  return render({{440.0, 0, 0.0999, 0.0025, 0.00425, 0.011, 0.9, 0, 0},
                 {554.37, 0.055, 0.118, 0.0025, 0.008, 0.013, 0.82, 0, 0},
                 {659.25, 0.11, 0.1532, 0.00275, 0.01575, 0.09, 0.72, 0.02, 0}},
                0.34);
}

// One tone's samples from its start frame on, before scaling to its peak.
std::vector<double> toneShape(const Tone& tone, size_t count, double rate) {
  // The attack is counted in whole frames: 0.004 s at a rate of 1000 is 4 frames, with factors 0,
  // 0.15, 0.5 and 0.85. Anything under two frames becomes one, so just the first sample is muted.
  size_t attack = size_t(std::floor(tone.attack * rate));
  if (attack < 2)
    attack = 1;
  const double twoPiF = 2 * std::numbers::pi * tone.frequency;
  // The sum of the partials' strengths, so with harmonics of zero or more the wave stays within -1
  // and 1.
  const double divisor = 1 + tone.secondHarmonic + tone.thirdHarmonic;
  std::vector<double> x(count);
  for (size_t j = 0; j < count; ++j) {
    double t = double(j) / rate;
    double wave = std::sin(twoPiF * t);
    if (tone.secondHarmonic > 0)
      wave += tone.secondHarmonic * std::sin(2 * twoPiF * t);
    if (tone.thirdHarmonic > 0)
      wave += tone.thirdHarmonic * std::sin(3 * twoPiF * t);
    // Blends a fast and a slow decay; a mix of 1 leaves only the fast one. At t = 0 the blend is
    // 1, whatever the mix.
    double envelope =
        tone.mix * std::exp(-t / tone.fastDecay) + (1 - tone.mix) * std::exp(-t / tone.slowDecay);
    if (j < attack)
      envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * double(j) / double(attack));
    x[j] = wave / divisor * envelope;
  }
  return x;
}

} // namespace

Buffer DictationSoundPlayer::renderCue(const std::vector<Tone>& tones, double duration,
                                       double rate) {
  double product = duration * rate;
  // Checked before the cast, since converting a negative, huge or non-finite double to an integer
  // is undefined.
  if (!std::isfinite(product) || product < 0 || product >= 4294967296.0)
    return {}; // no buffer: the cue is left out
  // The extra frame means that even a duration of zero yields one sample; 0.5 s at a rate of 1000
  // gives 501.
  const size_t frames = size_t(std::floor(product)) + 1;
  Buffer samples(frames, 0.0f);
  for (const Tone& tone : tones) {
    double start = std::floor(tone.startOffset * rate);
    // Written as a negation so that a NaN start is skipped too. A start past the end would make
    // frames - s0 wrap around.
    if (!(start < double(frames)))
      continue;
    const size_t s0 = size_t(std::max(start, 0.0));
    std::vector<double> x = toneShape(tone, frames - s0, rate);
    // Scaling by the largest sample makes the tone reach exactly its `peak`, whatever the envelope
    // took away. With a largest value of 0.8 and a peak of 0.1, every sample is multiplied by
    // 0.125.
    double largest = 0;
    for (double v : x)
      largest = std::max(largest, std::abs(v));
    // A silent tone has no maximum to divide by.
    if (!(largest > 0))
      continue;
    // Tones are added up, so where they overlap the sum can exceed each single peak.
    for (size_t j = 0; j < x.size(); ++j)
      samples[s0 + j] += float(x[j] * tone.peak / largest);
  }
  // Lets the cue end near zero, since a sudden stop is heard as a click. Capped at the cue's own
  // length, so a very short cue fades as a whole. A fade of 4 frames multiplies by 1, 0.85, 0.5
  // and 0.15.
  const size_t fade = std::min(frames, size_t(std::floor(rate * kFadeOutSeconds)));
  for (size_t k = 0; k < fade; ++k) {
    double factor = (std::cos(std::numbers::pi * double(k) / double(fade)) + 1) * 0.5;
    samples[frames - fade + k] *= float(factor);
  }
  return samples;
}

DictationSoundPlayer& DictationSoundPlayer::shared() {
  // Built on the first call and kept until the program ends; the language makes that first
  // construction thread-safe.
  static DictationSoundPlayer player(Environment{
      Clock::system(), MainExecutor::shared(), [] { return isDictationSoundsEnabled(); },
      std::make_unique<PulseCueOutput>("", outputGain, [] {
        Log::line("DictationSoundPlayer", "Audio feedback unavailable");
      })});
  return player;
}

DictationSoundPlayer::DictationSoundPlayer()
    : DictationSoundPlayer(
          Environment{Clock::system(), MainExecutor::shared(), [] { return true; }, nullptr}) {}

DictationSoundPlayer::DictationSoundPlayer(Environment environment)
    : DictationSoundPlayer(std::move(environment), renderCues()) {}

// Renders on another thread, so construction does not wait. If no thread can be started, the work
// is deferred and runs on whichever thread first asks for the result.
std::shared_future<DictationSoundPlayer::Cues> DictationSoundPlayer::renderCues() {
  auto render = [] { return Cues{startCue(), stopCue(), cancelCue(), errorCue(), milestoneCue()}; };
  try {
    return std::async(std::launch::async, render).share();
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, render).share();
  }
}

DictationSoundPlayer::DictationSoundPlayer(Environment environment, std::shared_future<Cues> cues)
    : startBuffer(cues, &Cues::start), stopBuffer(cues, &Cues::stop),
      cancelBuffer(cues, &Cues::cancel), errorBuffer(cues, &Cues::error),
      milestoneBuffer(cues, &Cues::milestone), clock_(environment.clock), main_(environment.main),
      soundsEnabled_(std::move(environment.soundsEnabled)), output_(std::move(environment.output)) {
  // A borrowed pointer to the output this player owns; it is null when the environment brings
  // none.
  playerNode.output_ = output_.get();
}

DictationSoundPlayer::~DictationSoundPlayer() = default;

// Does nothing when there is no output or it already runs, so play() can call it for each cue.
void DictationSoundPlayer::prewarm() {
  if (output_ && !output_->isRunning())
    output_->start();
}

// The refusals come before prewarm(), so a cue that is not allowed does not start the audio
// output. The return value tells whether the cue was handed to the output.
bool DictationSoundPlayer::play(const Buffer& cue) {
  if (soundsEnabled_ && !soundsEnabled_())
    return false;
  if (captureActive)
    return false;
  if (isMeetingBusy())
    return false;
  const TimePoint now = clock_.now();
  if (lastPlayback && now - *lastPlayback < seconds(minimumSpacing))
    return false;
  prewarm();
  if (!engineRunning() || cue.empty())
    return false;
  // Recorded only for cues that are played, so refused attempts do not extend the waiting time for
  // the next one.
  lastPlayback = now;
  output_->play(cue);
  return true;
}

bool DictationSoundPlayer::playStartCue() {
  if (!play(startBuffer))
    return false;
  // While this is set, a starting take leaves the player node running, so the cue that announces
  // the take is not cut off at once.
  startCueRinging = true;
  // The token goes away with the player, so a late timer finds the lock empty and leaves the
  // destroyed object alone.
  std::weak_ptr<int> alive = alive_;
  main_.postAfter(seconds(startCueWindow), [this, alive] {
    if (alive.lock())
      endStartCueRinging();
  });
  return true;
}

// Ends the exception for the start cue. Stopping the node also cuts off any tail that is still
// sounding when the window closes.
void DictationSoundPlayer::endStartCueRinging() {
  startCueRinging = false;
  playerNode.stop();
}

} // namespace orv
