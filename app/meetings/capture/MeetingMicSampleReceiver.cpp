/*
 * Turns each capture block into a PCM buffer of its own for the handler; a non-finite time is
 * passed on as no time.
 */
#include "app/meetings/capture/MeetingMicSampleReceiver.h"

#include "app/dictation/capture/AudioBufferConversion.h"

#include <cmath>

namespace orv {

void MeetingMicSampleReceiver::captureOutput(const SampleBuffer& sampleBuffer) const {
  std::optional<PcmBuffer> buffer = makePCMBuffer(sampleBuffer);
  if (!buffer || !onBuffer)
    return;
  std::optional<double> time = sampleBuffer.hostTime;
  if (time && !std::isfinite(*time))
    time.reset();
  onBuffer(std::move(*buffer), time);
}

} // namespace orv
