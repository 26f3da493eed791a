#pragma once

#include "platform/audio/AudioSystem.h"

#include <cstdint>
#include <optional>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace orv {

// A record stream of one PulseAudio source on a thread of its own, in the source's own rate
// and channel map, as 32-bit float. It is never moved to another source: when its source goes,
// buffers stop.
class PulseAudioCapture final : public AudioCapture {
public:
  // What is recorded: a microphone (monitors refused), or the monitor of an output (only
  // monitors taken; `ended` hears of the stream's end). Buffers carry the host time of their
  // first frame.
  struct Monitor {
    AudioSystem::EndHandler ended;
  };

  // Nothing (and `failure` set) when the server or the source cannot be reached, the source is
  // of the wrong kind, or the stream does not start.
  static std::unique_ptr<PulseAudioCapture> start(const std::string& server,
                                                  const std::string& sourceName,
                                                  AudioSystem::BufferHandler handler,
                                                  AudioSystemFailure* failure,
                                                  std::optional<Monitor> monitor = std::nullopt);
  ~PulseAudioCapture() override;
  void stop() override;

private:
  PulseAudioCapture() = default;
  static void onRead(pa_stream* stream, size_t bytes, void* self);
  static void onStreamState(pa_stream* stream, void* self);
  // Host time of the next frame to read.
  std::optional<double> firstFrameTime(pa_stream* stream);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  AudioSystem::BufferHandler handler_;
  std::optional<Monitor> monitor_;
  bool reportEnd_ = false;            // running, and its end not told yet
  uint64_t framesRead_ = 0;           // holes included
  std::optional<double> streamStart_; // host time of the stream's first frame
  AudioFormat format_;
};

} // namespace orv
