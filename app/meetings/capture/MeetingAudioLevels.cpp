/*
 * Turns captured buffers into one level per track and works out the decay at the moment of use, so
 * no timer is needed.
 */
#include "app/meetings/capture/MeetingAudioLevels.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// A level of 0.8 noted half a second ago gives 0.8 × e^−2, about 0.11.
float decayed(const MeetingAudioLevels::Meter& meter, double now) {
  return meter.level * std::exp(-4.0f * float(now - meter.time));
}

} // namespace

MeetingAudioLevels::Meter MeetingAudioLevels::microphone;
MeetingAudioLevels::Meter MeetingAudioLevels::system;

void MeetingAudioLevels::note(const PcmBuffer& buffer, MeetingTrack track, double now) {
  if (!buffer.hasFloatChannelData() || buffer.frameLength == 0)
    return;
  const float* samples = buffer.channels[0].data();
  float sum = 0;
  for (size_t i = 0; i < buffer.frameLength; ++i)
    sum += samples[i] * samples[i];
  float meanSquare = sum / float(buffer.frameLength);
  // The floor keeps log10 away from zero. A mean square of 0.01 gives −20 dB, hence level 0.6.
  float power = 10.0f * std::log10(std::max(meanSquare, 1e-10f));
  float level = std::clamp((power + 50.0f) / 50.0f, 0.0f, 1.0f);
  Meter& meter = track == MeetingTrack::microphone ? microphone : system;
  meter.level = std::max(level, decayed(meter, now));
  meter.time = now;
}

float MeetingAudioLevels::current(double now) {
  return std::max(decayed(microphone, now), decayed(system, now));
}

void MeetingAudioLevels::reset() {
  microphone = Meter{};
  system = Meter{};
}

} // namespace orv
