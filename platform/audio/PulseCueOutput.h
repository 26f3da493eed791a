#pragma once

#include "platform/audio/CueOutput.h"

#include <atomic>
#include <functional>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace orv {

// The cue voice on PulseAudio: one float32 44.1 kHz mono playback stream on a thread of its
// own, its samples scaled by `gain` (the system volume is left alone). Connecting happens on
// that thread, so a server that does not answer never blocks the caller. A stream or a
// connection that is lost (the sink went away, the server restarted) is rebuilt by the next
// `start`.
class PulseCueOutput final : public CueOutput {
public:
  // `server` empty: the user's default server. `onFailure` runs (on the audio thread) once for
  // every connection attempt that fails.
  PulseCueOutput(std::string server, float gain, std::function<void()> onFailure);
  ~PulseCueOutput() override;

  void start() override;
  bool isRunning() const override { return running_.load(); }
  void play(const std::vector<float>& samples) override;
  void stop() override;

private:
  static void onContextState(pa_context* context, void* self);
  static void onStreamState(pa_stream* stream, void* self);
  void openStream();
  void dropStream();
  void failed();

  std::string server_;
  float gain_;
  std::function<void()> onFailure_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  std::atomic<bool> running_{false};
  bool connecting_ = false; // under the loop's lock
};

} // namespace orv
