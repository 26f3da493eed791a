/*
 * Looks up the default output's monitor, checks its format and opens a capture whose blocks are
 * copied before the handler sees them. Stopping, which the destructor also does, ends that capture
 * and lets it go.
 */
#include "app/meetings/capture/SystemAudioMonitorTap.h"

#include "app/dictation/capture/AudioBufferConversion.h"

#include <cmath>

namespace orv {

SystemAudioMonitorTap::SystemAudioMonitorTap(AudioSystem& audio, BufferHandler onBuffer,
                                             EndHandler onEnded)
    : audio_(audio), onBuffer_(std::move(onBuffer)), onEnded_(std::move(onEnded)) {}

SystemAudioMonitorTap::~SystemAudioMonitorTap() {
  stop();
}

void SystemAudioMonitorTap::start(bool* accessDenied) {
  if (accessDenied)
    *accessDenied = false;
  std::optional<AudioSource> monitor = audio_.defaultOutputMonitor();
  if (!monitor)
    throw TapError::coreAudio("find the output device", -1);
  sourceName_ = monitor->name;
  if (!monitor->format.isValid())
    throw TapError::badFormat();
  // The callback holds its own copy of the handler, so delivery on the capture thread reads no
  // member of this object.
  BufferHandler onBuffer = onBuffer_;
  auto deliver = [onBuffer](const SampleBuffer& block) {
    std::optional<PcmBuffer> copy = makePCMBuffer(block);
    if (!copy)
      return; // empty or unreadable: skipped
    std::optional<double> time = block.hostTime;
    if (time && !std::isfinite(*time))
      time.reset();
    onBuffer(std::move(*copy), time);
  };
  AudioSystemFailure failure;
  capture_ = audio_.startMonitorCapture(*monitor, deliver, onEnded_, &failure);
  if (!capture_) {
    if (accessDenied)
      *accessDenied = failure.kind == AudioSystemError::accessDenied;
    // A code of 0 means the server gave none and becomes −1; a 7 stays 7.
    throw TapError::coreAudio("start the system audio stream", failure.code ? failure.code : -1);
  }
}

void SystemAudioMonitorTap::stop() {
  if (capture_)
    capture_->stop();
  // With no capture held, a second stop does nothing.
  capture_.reset();
}

} // namespace orv
