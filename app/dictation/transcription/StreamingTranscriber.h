#pragma once

#include "base/Outcome.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orv {

// A live transcriber of one take: fed the take's PCM while the user speaks, it reports running
// text, and at key-up gives the take's final text. Main executor only, except append().
class StreamingTranscriber {
public:
  virtual ~StreamingTranscriber() = default;
  // The running preview text, and a failure of the live side the take cannot recover from.
  virtual void setOnPartial(std::function<void(const std::string&)> callback) = 0;
  virtual void setOnFailure(std::function<void(std::exception_ptr)> callback) = 0;
  // Connects with the take's keywords; every call sees the outcome of the one connect.
  virtual void start(std::vector<std::string> keywords,
                     std::function<void(Outcome<std::monostate>)> done) = 0;
  virtual void updateKeywords(std::vector<std::string> keywords) = 0;
  // One chunk of signed 16-bit mono PCM, from the thread that delivers it.
  virtual void append(std::string_view pcm) = 0;
  // Ends the take; `done` gets its final text once. Returns the action that abandons the wait
  // (the pass then ends with a cancellation).
  virtual std::function<void()> finish(std::function<void(Outcome<std::string>)> done) = 0;
  // Abandons the take; only the first call acts.
  virtual void cancel() = 0;
};

// How much audio a live transcriber has captured.
struct CapturedAudio {
  int64_t bytes = 0;
  double sampleRate = 24000;
  // 16-bit mono.
  double seconds() const { return sampleRate > 0 ? double(bytes) / (2 * sampleRate) : 0; }
};

class CapturedAudioMeasuring {
public:
  virtual ~CapturedAudioMeasuring() = default;
  virtual CapturedAudio capturedAudio() const = 0;
};

// The engine's part of the take's trace line ("engine=...").
class EngineTraceDescribing {
public:
  virtual ~EngineTraceDescribing() = default;
  virtual std::string engineTrace() const = 0;
};

// What the transcription manager holds of a take's live engine.
class LiveEngine : public StreamingTranscriber,
                   public CapturedAudioMeasuring,
                   public EngineTraceDescribing {};

} // namespace orv
