/*
 * Wraps a swresample context that turns mono float samples into 16 kHz signed 16-bit ones; when
 * the context could not be set up it stays null, and converting then appends nothing.
 */
#include "platform/speech/SpeechResampler.h"

#include "platform/audio/LibavFunctions.h"

namespace orv {

SpeechResampler::SpeechResampler(int inputRate) : inputRate_(inputRate) {
  if (inputRate <= 0 || !libavReady())
    return;
  AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  if (libav().swr_alloc_set_opts2(&context_, &mono, AV_SAMPLE_FMT_S16, outputRate, &mono,
                                  AV_SAMPLE_FMT_FLT, inputRate, 0, nullptr) < 0 ||
      libav().swr_init(context_) < 0) {
    // Also sets context_ back to null, which is how isValid() learns of the failure.
    libav().swr_free(&context_);
  }
}

SpeechResampler::~SpeechResampler() {
  if (context_)
    libav().swr_free(&context_);
}

void SpeechResampler::convert(const float* samples, size_t count, std::vector<int16_t>& out) {
  if (!context_)
    return;
  // An upper bound that counts samples held back by earlier calls.
  int room = libav().swr_get_out_samples(context_, int(count));
  if (room <= 0)
    return;
  size_t at = out.size();
  out.resize(at + size_t(room));
  auto* dst = reinterpret_cast<uint8_t*>(out.data() + at);
  const auto* src = reinterpret_cast<const uint8_t*>(samples);
  int made = libav().swr_convert(context_, &dst, room, samples ? &src : nullptr, int(count));
  // Cuts the unused room off again.
  out.resize(at + size_t(made > 0 ? made : 0));
}

} // namespace orv
