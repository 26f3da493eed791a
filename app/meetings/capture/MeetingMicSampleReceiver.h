#pragma once

#include "platform/audio/PcmBuffer.h"
#include "platform/audio/SampleBuffer.h"

#include <functional>
#include <optional>

namespace orv {

// Receives the microphone capture's blocks on the capture thread and hands each on as a PCM
// buffer of its own format, with its time when the capture gave one.
class MeetingMicSampleReceiver {
public:
  using Handler = std::function<void(PcmBuffer buffer, std::optional<double> hostTime)>;

  explicit MeetingMicSampleReceiver(Handler onBuffer) : onBuffer(std::move(onBuffer)) {}

  // Drops a block that holds no audio or cannot be copied.
  void captureOutput(const SampleBuffer& sampleBuffer) const;

  const Handler onBuffer;
};

} // namespace orv
