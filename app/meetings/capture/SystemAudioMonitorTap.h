#pragma once

#include "app/meetings/capture/MeetingSystemAudioTapping.h"
#include "app/meetings/capture/TapError.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/PcmBuffer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// The system audio of a meeting: a record stream on the monitor of the sound server's default
// output, which carries everything played to the user. Buffers are copied once on the capture
// thread and handed on with the host time of their first frame, when known.
class SystemAudioMonitorTap final : public MeetingSystemAudioTapping {
public:
  using BufferHandler = std::function<void(PcmBuffer buffer, std::optional<double> hostTime)>;
  using EndHandler = std::function<void(const std::string& reason)>;

  // Both handlers run on the capture thread.
  SystemAudioMonitorTap(AudioSystem& audio, BufferHandler onBuffer, EndHandler onEnded);
  ~SystemAudioMonitorTap() override;

  // Finds the default output's monitor and starts recording it. Fails with TapError:
  // "find the output device" (no default output), "start the system audio stream", or
  // badFormat; `accessDenied` tells whether the server refused us.
  void start(bool* accessDenied = nullptr);
  void stop() override;
  // The monitor source found by start (empty before, or when there was none).
  const std::string& sourceName() const { return sourceName_; }

private:
  AudioSystem& audio_;
  BufferHandler onBuffer_;
  EndHandler onEnded_;
  std::unique_ptr<AudioCapture> capture_;
  std::string sourceName_;
};

} // namespace orv
