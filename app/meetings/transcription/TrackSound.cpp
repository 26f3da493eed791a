/*
 * Reads a track chunk by chunk, compares the loudest channel's RMS with 0.01 and keeps two times:
 * the current loud run, and the sum of finished runs that were long enough. Reading stops as soon
 * as the total suffices; reaching the end first means false.
 */
#include "app/meetings/transcription/TrackSound.h"

#include "platform/audio/AudioFileReader.h"

#include <cmath>

namespace orv {

namespace {

// Absorbs rounding: ten additions of 0.05 come out just below 0.5.
constexpr double trackSoundEpsilon = 0.000001;

// Divides by frameLength, which must therefore be above zero.
double loudestChannelRms(const PcmBuffer& buffer) {
  double loudest = 0;
  for (const std::vector<float>& channel : buffer.channels) {
    double sum = 0;
    for (size_t i = 0; i < buffer.frameLength; ++i)
      sum += double(channel[i]) * channel[i];
    loudest = std::max(loudest, std::sqrt(sum / double(buffer.frameLength)));
  }
  return loudest;
}

} // namespace

bool trackHasSound(const std::filesystem::path& file) {
  auto reader = AudioFileReader::open(file);
  if (!reader)
    return false;
  const AudioFormat format = reader->processingFormat();
  const double rate = format.sampleRate;
  if (!(rate > 0))
    return false;
  const size_t chunk = std::max<long>(std::lround(0.05 * rate), 1);
  PcmBuffer buffer = PcmBuffer::make(format, chunk);
  if (buffer.frameCapacity != chunk)
    return false;
  double counted = 0;
  double run = 0;
  for (;;) {
    if (!reader->read(buffer, chunk) || buffer.frameLength == 0)
      return false;
    bool usable = buffer.hasFloatChannelData() && buffer.frameLength > 0;
    if (usable && loudestChannelRms(buffer) >= 0.01) {
      run += double(buffer.frameLength) / rate;
      // The current run counts before it ends: with 0.4 s already counted, a third stretch returns
      // true at 0.15 s, as 0.55 passes 0.5.
      double longRun = run + trackSoundEpsilon >= 0.15 ? run : 0;
      if (counted + longRun + trackSoundEpsilon >= 0.5)
        return true;
      continue;
    }
    if (run + trackSoundEpsilon >= 0.15)
      counted += run;
    run = 0;
  }
}

} // namespace orv
