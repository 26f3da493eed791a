#pragma once

#include "platform/audio/AudioSystem.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_sink_info;

namespace orv {

// The audio system over the PulseAudio client API (PipeWire's PulseAudio service answers it
// too). Queries and change notices share one connection, made on first use and made again
// after the server went away; each capture has a connection and a thread of its own.
class PulseAudioSystem final : public AudioSystem {
public:
  // `server`: a server address ("unix:/run/user/1000/pulse/native"); empty: PULSE_SERVER or
  // the user's own server. A server is never started on demand.
  explicit PulseAudioSystem(std::string server = {});
  ~PulseAudioSystem() override;
  PulseAudioSystem(const PulseAudioSystem&) = delete;
  PulseAudioSystem& operator=(const PulseAudioSystem&) = delete;

  // The process-wide instance on the user's server.
  static PulseAudioSystem& shared();

  std::vector<AudioSource> sources() override;
  std::optional<std::string> defaultSourceName() override;
  std::optional<AudioSource> source(const std::string& name) override;
  bool accessGranted() override;
  std::vector<AudioSourceOutput> sourceOutputs() override;
  int addChangeListener(Listener listener) override;
  void removeChangeListener(int token) override;
  std::unique_ptr<AudioCapture> startCapture(const AudioSource& source, BufferHandler handler,
                                             AudioSystemFailure* failure = nullptr) override;
  std::optional<AudioSource> defaultOutputMonitor() override;
  std::optional<AudioOutputDevice> defaultOutputDevice() override;
  std::unique_ptr<AudioCapture> startMonitorCapture(const AudioSource& monitor,
                                                    BufferHandler handler, EndHandler ended,
                                                    AudioSystemFailure* failure = nullptr) override;

private:
  bool ensureConnected(); // with the loop locked
  // The server's default sink or source name; connected, with the loop locked.
  std::optional<std::string> defaultName(bool sink);
  // Hands the default output's description to `read`, with the loop locked and connected;
  // whether there was one.
  bool readDefaultSink(const std::function<void(const pa_sink_info&)>& read);
  void notifyListeners();
  static void onContextState(pa_context* context, void* self);

  std::string server_;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  bool accessDenied_ = false;
  std::mutex listenersMutex_;
  std::map<int, Listener> listeners_;
  int nextToken_ = 1;
};

} // namespace orv
