#pragma once

#include <vector>

namespace orv {

// One mono 44.1 kHz float voice for short cues. `start` readies it without waiting for the sound
// server; `play` drops whatever is sounding and plays the samples; `stop` silences the voice.
class CueOutput {
public:
  virtual ~CueOutput() = default;
  virtual void start() = 0;
  virtual bool isRunning() const = 0;
  virtual void play(const std::vector<float>& samples) = 0;
  virtual void stop() = 0;
};

} // namespace orv
