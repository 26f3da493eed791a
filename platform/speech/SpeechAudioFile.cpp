/*
 * Decodes an audio file with libav and resamples it to 16 kHz, as mono 16-bit integers or as
 * floats summed across channels. Both readers share decode16k(), which sends packets to the
 * decoder, frames to the resampler and converted runs to a callback that appends to the reader's
 * vector. Failure to open the file or set up decoding gives no result and a message, while a
 * packet the decoder refuses is skipped.
 */
#include "platform/speech/SpeechAudioFile.h"

#include "platform/audio/LibavFunctions.h"

#include <functional>
#include <memory>

namespace orv {
namespace {

// libav's free functions take the pointer's address so they can null it. In these deleters that
// clears just the local parameter, which is enough because the unique_ptr gives up its own copy.
struct FormatCloser {
  void operator()(AVFormatContext* c) const { libav().avformat_close_input(&c); }
};
struct CodecFreer {
  void operator()(AVCodecContext* c) const { libav().avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { libav().av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { libav().av_packet_free(&p); }
};
struct SwrFreer {
  void operator()(SwrContext* s) const { libav().swr_free(&s); }
};

// The constant false lets a caller store the message and return in one statement.
bool fail(std::string* error, std::string text) {
  if (error)
    *error = std::move(text);
  return false;
}

// Takes each converted run: `frames` interleaved frames of `channels` samples.
using Take = std::function<void(const uint8_t* data, int frames, int channels)>;

// Converts one decoded frame (or, with none, what the resampler holds back) and hands it on.
void convert(SwrContext* swr, const AVFrame* frame, int channels, int bytesPerSample,
             std::vector<uint8_t>& buffer, const Take& take) {
  int in = frame ? frame->nb_samples : 0;
  // An upper bound on the output frames that also counts input the resampler still holds. At 48
  // kHz, 480 new frames add about 160.
  int room = libav().swr_get_out_samples(swr, in);
  if (room <= 0)
    return;
  // Interleaved output has a single plane, so one pointer is enough: 160 stereo float frames take
  // 160 * 2 * 4 = 1280 bytes.
  buffer.resize(size_t(room) * size_t(channels) * size_t(bytesPerSample));
  uint8_t* dst = buffer.data();
  int made = libav().swr_convert(swr, &dst, room,
                                 frame ? (const uint8_t**)frame->extended_data : nullptr, in);
  if (made > 0)
    take(buffer.data(), made, channels);
}

// Decodes the file's best audio stream to interleaved samples of `format` at 16 kHz, with the
// channel layout `layout` (the stream's own when none is given).
bool decode16k(const std::filesystem::path& path, std::string* error, AVChannelLayout* layout,
               AVSampleFormat format, const Take& take) {
  if (!libavReady(error))
    return false;
  AVFormatContext* raw = nullptr;
  if (libav().avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
    return fail(error, "cannot open " + path.string());
  // Owned from here on, so each later return closes the file. A failed avformat_open_input leaves
  // nothing to close.
  std::unique_ptr<AVFormatContext, FormatCloser> file(raw);
  if (libav().avformat_find_stream_info(file.get(), nullptr) < 0)
    return fail(error, "no stream information in " + path.string());
  const AVCodec* codec = nullptr;
  int stream = libav().av_find_best_stream(file.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (stream < 0 || !codec)
    return fail(error, "no audio stream in " + path.string());
  std::unique_ptr<AVCodecContext, CodecFreer> decoder(libav().avcodec_alloc_context3(codec));
  if (!decoder ||
      libav().avcodec_parameters_to_context(decoder.get(), file->streams[stream]->codecpar) < 0 ||
      libav().avcodec_open2(decoder.get(), codec, nullptr) < 0)
    return fail(error, "cannot open the decoder for " + path.string());
  // Some streams give a channel count without a layout. The default for that count is filled in
  // before the resampler is set up, so 2 channels become stereo.
  if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    libav().av_channel_layout_default(&decoder->ch_layout, decoder->ch_layout.nb_channels);
  AVChannelLayout* target = layout ? layout : &decoder->ch_layout;
  int channels = target->nb_channels;
  SwrContext* swrRaw = nullptr;
  if (channels <= 0 ||
      libav().swr_alloc_set_opts2(&swrRaw, target, format, 16000, &decoder->ch_layout,
                                  decoder->sample_fmt, decoder->sample_rate, 0, nullptr) < 0 ||
      libav().swr_init(swrRaw) < 0) {
    // swr_free accepts a null context, so this covers failures both before and after allocation.
    libav().swr_free(&swrRaw);
    return fail(error, "cannot convert the audio of " + path.string());
  }
  std::unique_ptr<SwrContext, SwrFreer> swr(swrRaw);
  std::unique_ptr<AVFrame, FrameFreer> frame(libav().av_frame_alloc());
  std::unique_ptr<AVPacket, PacketFreer> packet(libav().av_packet_alloc());
  int bytesPerSample = libav().av_get_bytes_per_sample(format);
  std::vector<uint8_t> buffer;
  auto drain = [&] {
    // One packet can yield several frames or none, so frames are read until the decoder has no
    // more to give for now.
    while (libav().avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      convert(swr.get(), frame.get(), channels, bytesPerSample, buffer, take);
      libav().av_frame_unref(frame.get());
    }
  };
  while (libav().av_read_frame(file.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream &&
        libav().avcodec_send_packet(decoder.get(), packet.get()) >= 0)
      drain();
    // Each read fills the packet with a new reference, so it is released for packets of other
    // streams too.
    libav().av_packet_unref(packet.get());
  }
  // A null packet tells the decoder that input is over. The order matters: the frames it still
  // holds go through the resampler first, then the resampler's own tail is flushed. Without these
  // steps the end of the audio would be lost.
  libav().avcodec_send_packet(decoder.get(), nullptr);
  drain();
  convert(swr.get(), nullptr, channels, bytesPerSample, buffer, take);
  return true;
}

} // namespace

std::optional<std::vector<int16_t>> SpeechAudioFile::read16kMono(const std::filesystem::path& path,
                                                                 std::string* error) {
  std::vector<int16_t> out;
  AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  bool ok =
      decode16k(path, error, &mono, AV_SAMPLE_FMT_S16, [&](const uint8_t* data, int frames, int) {
        auto* samples = reinterpret_cast<const int16_t*>(data);
        out.insert(out.end(), samples, samples + frames);
      });
  if (!ok)
    return std::nullopt;
  return out;
}

std::optional<std::vector<float>> SpeechAudioFile::read16kSummed(const std::filesystem::path& path,
                                                                 std::string* error) {
  std::vector<float> out;
  // The null layout keeps the stream's own channels, so nothing is mixed before the sum below.
  bool ok = decode16k(path, error, nullptr, AV_SAMPLE_FMT_FLT,
                      [&](const uint8_t* data, int frames, int channels) {
                        auto* samples = reinterpret_cast<const float*>(data);
                        for (int f = 0; f < frames; ++f) {
                          float sum = 0;
                          // Channels at 0.5 and 0.25 give 0.75. The sum is not clipped, so two
                          // channels at 0.8 give 1.6.
                          for (int c = 0; c < channels; ++c)
                            sum += samples[size_t(f) * size_t(channels) + size_t(c)];
                          out.push_back(sum);
                        }
                      });
  if (!ok)
    return std::nullopt;
  return out;
}

} // namespace orv
