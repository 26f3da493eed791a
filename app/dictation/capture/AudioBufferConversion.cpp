/*
 * Carries captured audio from raw interleaved blocks to float buffers with one array per channel,
 * through rate and channel conversion, and on to 16-bit bytes. Level and silence checks work on
 * the float form. The functions hold no state of their own; what must last between buffers lives
 * in the converter, so one stream should keep using the same one.
 */
#include "app/dictation/capture/AudioBufferConversion.h"

#include "base/Log.h"

#include <cmath>
#include <cstring>
#include <string>

namespace orv {

std::optional<PcmBuffer> makePCMBuffer(const SampleBuffer& sampleBuffer) {
  if (!sampleBuffer.format.isValid() || !sampleBuffer.bytes)
    return std::nullopt;
  size_t frames = sampleBuffer.frameCount();
  if (frames == 0)
    return std::nullopt;
  PcmBuffer buffer = PcmBuffer::make(sampleBuffer.format, frames);
  buffer.frameLength = frames;
  const uint32_t channels = sampleBuffer.format.channels;
  if (sampleBuffer.encoding == SampleEncoding::float32) {
    for (size_t f = 0; f < frames; ++f)
      for (uint32_t c = 0; c < channels; ++c) {
        float v;
        // memcpy, because the bytes need not be aligned for a float. Samples are interleaved: in
        // stereo, frame 3 of channel 1 is sample 7, at byte 28.
        std::memcpy(&v, sampleBuffer.bytes + (f * channels + c) * 4, 4);
        buffer.channels[c][f] = v;
      }
  } else {
    for (size_t f = 0; f < frames; ++f)
      for (uint32_t c = 0; c < channels; ++c) {
        int16_t v;
        std::memcpy(&v, sampleBuffer.bytes + (f * channels + c) * 2, 2);
        // Dividing by 32768 maps -32768 to exactly -1, and 32767 to just below 1.
        buffer.channels[c][f] = float(v) / 32768.0f;
      }
  }
  return buffer;
}

std::unique_ptr<AudioConverter> makeConverter(const AudioFormat& from, const AudioFormat& to) {
  auto converter = AudioConverter::create(from, to);
  if (!converter) {
    Log::line("AudioBuffer", "no converter for " + from.description() + " -> " + to.description());
    return nullptr;
  }
  const std::vector<int>& map = converter->channelMap();
  bool unmapped = false;
  // A negative entry marks an output channel that no input feeds.
  for (int c : map)
    unmapped = unmapped || c < 0;
  if (unmapped) {
    std::string list = "[";
    for (size_t i = 0; i < map.size(); ++i)
      list += (i ? ", " : "") + std::to_string(map[i]);
    list += "]";
    Log::line("AudioBuffer", std::to_string(from.channels) + "ch -> " +
                                 std::to_string(to.channels) + "ch came back unmapped " + list +
                                 ", taking channel 0");
    // Rebuilds the whole map, not just the negative entries: 1 to 2 channels gives [0, 0], and 2
    // to 4 gives [0, 1, 0, 0].
    std::vector<int> repaired;
    for (uint32_t n = 0; n < to.channels; ++n)
      repaired.push_back(n < from.channels ? int(n) : 0);
    converter->setChannelMap(std::move(repaired));
  }
  return converter;
}

std::optional<PcmBuffer> convert(const PcmBuffer& input, AudioConverter& converter,
                                 const AudioFormat& to, std::string_view logTag) {
  if (!input.format.isValid() || !to.isValid())
    return std::nullopt;
  double ratio = to.sampleRate / input.format.sampleRate;
  // From 48000 to 24000 Hz, 480 frames give 240 + 1024 = 1264. The extra room is for frames the
  // converter still holds from earlier buffers.
  size_t capacity = size_t(double(input.frameLength) * ratio) + 1024;
  PcmBuffer output = PcmBuffer::make(to, capacity);
  std::string error;
  if (!converter.convert(input, output, &error)) {
    Log::line(logTag, "convert failed: " + error);
    return std::nullopt;
  }
  // No output is not logged, unlike a failed conversion, though the caller gets nothing in both
  // cases.
  if (output.frameLength == 0)
    return std::nullopt;
  return output;
}

float rmsPowerDecibels(const PcmBuffer& buffer) {
  if (!buffer.hasFloatChannelData() || buffer.frameLength == 0)
    return -160.0f;
  const float* samples = buffer.channels[0].data();
  double sum = 0;
  for (size_t i = 0; i < buffer.frameLength; ++i)
    sum += double(samples[i]) * samples[i];
  double mean = sum / double(buffer.frameLength);
  // A steady 0.1 gives -20 and 1.0 gives 0. The test keeps a zero mean out of the logarithm, and a
  // NaN mean fails it as well, giving -160.
  return mean > 0 ? float(20.0 * std::log10(std::sqrt(mean))) : -160.0f;
}

bool hasNonZeroSample(const PcmBuffer& buffer) {
  if (!buffer.hasFloatChannelData())
    return false;
  // Bounded by both counts, so a buffer with fewer arrays than its format states is not read past
  // its end.
  for (uint32_t c = 0; c < buffer.format.channels && c < buffer.channels.size(); ++c)
    for (size_t i = 0; i < buffer.frameLength; ++i)
      if (!(buffer.channels[c][i] == 0.0f)) // NaN compares unequal
        return true;
  return false;
}

std::vector<uint8_t> pcm16Data(const PcmBuffer& buffer) {
  if (!buffer.hasFloatChannelData() || buffer.frameLength == 0)
    return {};
  std::vector<uint8_t> data(buffer.frameLength * 2);
  const float* samples = buffer.channels[0].data();
  for (size_t i = 0; i < buffer.frameLength; ++i) {
    float s = samples[i];
    int16_t v;
    // NaN has to be caught before the cast, as converting it to an integer is undefined. It
    // becomes 32767, like anything from 1.0 up.
    if (std::isnan(s) || s >= 1.0f)
      v = 32767;
    else
      v = int16_t(std::trunc(std::max(s, -1.0f) * 32767.0f));
    // Low byte first whatever the host's byte order: 0.5 becomes 16383, or 0x3fff, written as ff
    // 3f.
    data[2 * i] = uint8_t(uint16_t(v) & 0xff);
    data[2 * i + 1] = uint8_t(uint16_t(v) >> 8);
  }
  return data;
}

} // namespace orv
