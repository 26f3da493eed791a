/*
 * Converts planar float audio buffer by buffer, through libsoxr when the rates differ and by plain
 * copying when they match. Channels are mapped first, by pointing each output channel at an input
 * channel or at a shared run of zeros, so the resampler runs on output channels alone. convert()
 * may leave input untaken when the output fills. At the end of a stream drain() empties the
 * resampler, and reset() readies it for the next one.
 */
#include "platform/audio/AudioConverter.h"

#include <algorithm>
#include <cstring>
#include <soxr.h>

namespace orv {

std::unique_ptr<AudioConverter>
AudioConverter::create(const AudioFormat& input, const AudioFormat& output, std::string* error) {
  if (!input.isValid() || !output.isValid() || input.channels > 64 || output.channels > 64) {
    if (error)
      *error = "invalid format";
    return nullptr;
  }
  soxr* resampler = nullptr;
  // Equal rates leave the resampler null, which convert(), drain() and reset() read as having no
  // history to keep.
  if (input.sampleRate != output.sampleRate) {
    soxr_error_t failure = nullptr;
    // The split format takes one pointer per channel, which lets convert() map channels without
    // copying samples.
    soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    resampler = soxr_create(input.sampleRate, output.sampleRate, output.channels, &failure, &io,
                            &quality, nullptr);
    if (!resampler) {
      if (error)
        *error = failure ? failure : "resampler unavailable";
      return nullptr;
    }
  }
  return std::unique_ptr<AudioConverter>(new AudioConverter(input, output, resampler));
}

// Mono to stereo gives the map {0, 0}, stereo to mono {0}, and stereo to four channels {0, 1, -1,
// -1}.
AudioConverter::AudioConverter(const AudioFormat& input, const AudioFormat& output, soxr* resampler)
    : input_(input), output_(output), resampler_(resampler) {
  // A channel present on both sides passes through; a mono input feeds every output channel;
  // further output channels have no source.
  for (uint32_t n = 0; n < output.channels; ++n)
    channelMap_.push_back(n < input.channels ? int(n) : (input.channels == 1 ? 0 : -1));
  inPointers_.resize(output.channels);
  outPointers_.resize(output.channels);
}

AudioConverter::~AudioConverter() {
  if (resampler_)
    soxr_delete(resampler_);
}

void AudioConverter::setChannelMap(std::vector<int> map) {
  // convert() reads one entry per output channel, so a short map is padded with silence and a long
  // one cut. With stereo in and three channels out, {1, 5} becomes {1, -1, -1}, as input channel 5
  // does not exist.
  map.resize(output_.channels, -1);
  for (int& c : map)
    if (c >= int(input_.channels))
      c = -1;
  channelMap_ = std::move(map);
}

bool AudioConverter::convert(const PcmBuffer& input, PcmBuffer& output, std::string* error) {
  size_t consumed = 0;
  return convert(input, 0, consumed, output, error);
}

bool AudioConverter::convert(const PcmBuffer& input, size_t offset, size_t& consumed,
                             PcmBuffer& output, std::string* error) {
  output.frameLength = 0;
  consumed = 0;
  if (input.channels.size() < input_.channels || output.channels.size() < output_.channels) {
    if (error)
      *error = "buffer does not match the converter's format";
    return false;
  }
  // An offset past the end counts as no input; a bare unsigned subtraction would wrap to a huge
  // length.
  size_t frames = input.frameLength > offset ? input.frameLength - offset : 0;
  if (silence_.size() < frames)
    silence_.assign(frames, 0.0f);
  for (uint32_t n = 0; n < output_.channels; ++n) {
    int from = channelMap_[n];
    inPointers_[n] = from >= 0 ? input.channels[from].data() + offset : silence_.data();
    outPointers_[n] = output.channels[n].data();
  }
  if (!resampler_) {
    // With 1000 input frames, offset 600 and room for 256, 400 remain and 256 are copied; the
    // caller goes on from offset 856.
    size_t copied = std::min(frames, output.frameCapacity);
    for (uint32_t n = 0; n < output_.channels; ++n)
      std::memcpy(outPointers_[n], inPointers_[n], copied * sizeof(float));
    output.frameLength = copied;
    consumed = copied;
    return true;
  }
  size_t produced = 0;
  soxr_error_t failure = soxr_process(resampler_, inPointers_.data(), frames, &consumed,
                                      outPointers_.data(), output.frameCapacity, &produced);
  if (failure) {
    if (error)
      *error = failure;
    return false;
  }
  output.frameLength = produced;
  return true;
}

bool AudioConverter::drain(PcmBuffer& output, std::string* error) {
  output.frameLength = 0;
  if (!resampler_)
    return true;
  if (output.channels.size() < output_.channels) {
    if (error)
      *error = "buffer does not match the converter's format";
    return false;
  }
  for (uint32_t n = 0; n < output_.channels; ++n)
    outPointers_[n] = output.channels[n].data();
  size_t produced = 0;
  // A null input tells libsoxr that the stream has ended. convert() passes its pointer array even
  // for zero frames, so it never ends the stream by accident.
  soxr_error_t failure = soxr_process(resampler_, nullptr, 0, nullptr, outPointers_.data(),
                                      output.frameCapacity, &produced);
  if (failure) {
    if (error)
      *error = failure;
    return false;
  }
  output.frameLength = produced;
  return true;
}

void AudioConverter::reset() {
  if (resampler_)
    soxr_clear(resampler_);
}

std::optional<std::vector<float>> AudioConverter::resampleWhole(const std::vector<float>& samples,
                                                                double from, double to,
                                                                size_t capacity) {
  // Written as negations so that a NaN rate is refused too.
  if (!(from > 0) || !(to > 0))
    return std::nullopt;
  std::vector<float> out(capacity);
  size_t consumed = 0, produced = 0;
  // With a single channel, interleaved samples are just a plain run of floats, so the vectors are
  // passed without pointer arrays.
  soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
  soxr_error_t failure = soxr_oneshot(from, to, 1, samples.data(), samples.size(), &consumed,
                                      out.data(), out.size(), &produced, &io, &quality, nullptr);
  if (failure)
    return std::nullopt;
  out.resize(produced);
  return out;
}

} // namespace orv
