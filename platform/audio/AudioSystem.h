#pragma once

#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioOutputDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceOutput.h"
#include "platform/audio/SampleBuffer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// Why a capture could not start.
enum class AudioSystemError { accessDenied, serverUnavailable, noSuchSource, failed };

struct AudioSystemFailure {
  AudioSystemError kind = AudioSystemError::failed;
  std::string message;
  int code = 0; // the server's own error code, where it gave one
};

// The sound server as the application sees it: its capture sources, the default one, change
// notices and captures. Implemented over PulseAudio (PulseAudioSystem) and, for callers' tests,
// by a scripted double (ScriptedAudioSystem).
class AudioSystem {
public:
  using Listener = std::function<void()>;
  using BufferHandler = std::function<void(const SampleBuffer&)>;
  // A running capture ended by itself (its source went, the server failed it), with the reason.
  using EndHandler = std::function<void(const std::string& reason)>;

  virtual ~AudioSystem() = default;

  // Every capture source in the server's order, monitors included; empty when unreachable.
  virtual std::vector<AudioSource> sources() = 0;
  // The server's default source name; nothing when none or unreachable.
  virtual std::optional<std::string> defaultSourceName() = 0;
  // The source with that name, if the server has it.
  virtual std::optional<AudioSource> source(const std::string& name) = 0;
  // False only when the server refuses this client.
  virtual bool accessGranted() = 0;
  // Every stream recording from a source right now, in the server's order; empty when
  // unreachable or not known to this system.
  virtual std::vector<AudioSourceOutput> sourceOutputs() { return {}; }

  // `listener` runs (on a thread of the audio system) after a source appears, goes or
  // changes, or the default source changes. It must not call back into the audio system
  // (post the work elsewhere). Returns a token for removeChangeListener.
  virtual int addChangeListener(Listener listener) = 0;
  virtual void removeChangeListener(int token) = 0;

  // Starts capturing `source` in its own rate and channel layout and returns once the stream
  // runs. The capture ends with its source: it never moves to another one. Monitors are refused.
  virtual std::unique_ptr<AudioCapture> startCapture(const AudioSource& source,
                                                     BufferHandler handler,
                                                     AudioSystemFailure* failure = nullptr) = 0;

  // System audio: the monitor source of the server's default output; nothing when there is no
  // default output or the server is unreachable.
  virtual std::optional<AudioSource> defaultOutputMonitor() = 0;
  // The server's default output; nothing when there is none or the server is unreachable.
  virtual std::optional<AudioOutputDevice> defaultOutputDevice() { return std::nullopt; }
  // Starts capturing a monitor source (only monitors are taken); `ended` runs on the capture
  // thread when the stream ends by itself, never after stop(). Buffers of either kind of capture
  // carry their host time where the server's timing allows.
  virtual std::unique_ptr<AudioCapture>
  startMonitorCapture(const AudioSource& monitor, BufferHandler handler, EndHandler ended,
                      AudioSystemFailure* failure = nullptr) = 0;
};

} // namespace orv
