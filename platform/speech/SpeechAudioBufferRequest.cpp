/*
 * Holds audio until a sink is attached, then passes chunks straight through. The sink is copied
 * under the mutex and called after its release, so it can call back into the request without
 * deadlocking.
 */
#include "platform/speech/SpeechAudioBufferRequest.h"

namespace orv {

SpeechAudioBufferRequest::SpeechAudioBufferRequest(SpeechRecognitionOptions options)
    : options_(std::move(options)) {}

void SpeechAudioBufferRequest::append(const float* samples, size_t count, double sampleRate) {
  if (count == 0 || sampleRate <= 0)
    return;
  Chunk chunk{std::vector<float>(samples, samples + count), sampleRate};
  Sink sink;
  {
    std::lock_guard guard(mutex_);
    if (ended_)
      return;
    if (!sink_) {
      held_.push_back(std::move(chunk));
      return;
    }
    sink = sink_;
  }
  sink(std::move(chunk), false);
}

void SpeechAudioBufferRequest::endAudio() {
  Sink sink;
  {
    std::lock_guard guard(mutex_);
    if (ended_)
      return;
    // From here on, further appends and repeated endAudio() calls do nothing.
    ended_ = true;
    sink = sink_;
  }
  if (sink)
    sink({}, true);
}

bool SpeechAudioBufferRequest::hasEnded() const {
  std::lock_guard guard(mutex_);
  return ended_;
}

void SpeechAudioBufferRequest::attach(Sink sink) {
  std::vector<Chunk> held;
  bool ended;
  {
    std::lock_guard guard(mutex_);
    if (sink_)
      return;
    sink_ = sink;
    held.swap(held_);
    ended = ended_;
  }
  for (auto& chunk : held)
    sink(std::move(chunk), false);
  // Covers audio that ended before attachment, when endAudio() had no sink to tell.
  if (ended)
    sink({}, true);
}

} // namespace orv
