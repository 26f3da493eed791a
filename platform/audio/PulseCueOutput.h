#pragma once

#include "platform/audio/CueOutput.h"

#include <atomic>
#include <functional>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_mainloop_api;
struct pa_time_event;
struct timeval;

namespace orv {

// The cue voice on PulseAudio: one float32 44.1 kHz mono playback stream on a thread of its
// own, its samples scaled by `gain` (the system volume is left alone). Connecting happens on
// that thread, so a server that does not answer never blocks the caller. A stream or a
// connection that is lost (the sink went away, the server restarted) is rebuilt by the next
// `start`. The stream is corked whenever no cue sounds: at rest the server runs nothing for it
// and the sound card may sleep; a cue uncorks it as it is written.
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
  static void onCorkDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                        void* self);
  void cork(bool corked);
  void dropCorkTimer();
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
  bool connecting_ = false;            // under the loop's lock
  pa_time_event* corkTimer_ = nullptr; // when the last cue has played out
};

} // namespace orv
