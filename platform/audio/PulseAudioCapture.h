#pragma once

#include "platform/audio/AudioSystem.h"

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
  // Nothing (and `failure` set) when the server or the source cannot be reached, the source is
  // the monitor of an output, or the stream does not start.
  static std::unique_ptr<PulseAudioCapture> start(const std::string& server,
                                                  const std::string& sourceName,
                                                  AudioSystem::BufferHandler handler,
                                                  AudioSystemFailure* failure);
  ~PulseAudioCapture() override;
  void stop() override;

private:
  PulseAudioCapture() = default;
  static void onRead(pa_stream* stream, size_t bytes, void* self);
  static void onStreamState(pa_stream* stream, void* self);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  AudioSystem::BufferHandler handler_;
  AudioFormat format_;
};

} // namespace orv
