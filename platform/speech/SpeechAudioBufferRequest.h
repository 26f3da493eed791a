#pragma once

#include "platform/speech/SpeechRecognitionOptions.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace orv {

// Live audio for a recognition task: mono float chunks at any rate, appended from any thread.
// Chunks appended before a task attaches are held and handed over when it does.
class SpeechAudioBufferRequest {
public:
  struct Chunk {
    std::vector<float> samples;
    double sampleRate = 0;
  };
  // Called with each chunk, then once with `ended` set when the audio ends.
  using Sink = std::function<void(Chunk chunk, bool ended)>;

  explicit SpeechAudioBufferRequest(SpeechRecognitionOptions options = {});

  const SpeechRecognitionOptions& options() const { return options_; }
  void append(const float* samples, size_t count, double sampleRate);
  void endAudio();
  bool hasEnded() const;
  // The recogniser attaches its task once; held chunks are flushed to it at once.
  void attach(Sink sink);

private:
  SpeechRecognitionOptions options_;
  mutable std::mutex mutex_;
  std::vector<Chunk> held_;
  Sink sink_;
  bool ended_ = false;
};

} // namespace orv
