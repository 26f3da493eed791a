#include "platform/speech/SpeechAudioFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <memory>

namespace orv {
namespace {

struct FormatCloser {
  void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrFreer {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

bool fail(std::string* error, std::string text) {
  if (error)
    *error = std::move(text);
  return false;
}

// Converts one decoded frame (or, with none, what the resampler holds back) into `out`.
void append(SwrContext* swr, const AVFrame* frame, std::vector<int16_t>& out) {
  int in = frame ? frame->nb_samples : 0;
  int room = swr_get_out_samples(swr, in);
  if (room <= 0)
    return;
  size_t at = out.size();
  out.resize(at + size_t(room));
  auto* dst = reinterpret_cast<uint8_t*>(out.data() + at);
  int made =
      swr_convert(swr, &dst, room, frame ? (const uint8_t**)frame->extended_data : nullptr, in);
  out.resize(at + size_t(made > 0 ? made : 0));
}

} // namespace

std::optional<std::vector<int16_t>> SpeechAudioFile::read16kMono(const std::filesystem::path& path,
                                                                 std::string* error) {
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) {
    fail(error, "cannot open " + path.string());
    return std::nullopt;
  }
  std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
  if (avformat_find_stream_info(format.get(), nullptr) < 0) {
    fail(error, "no stream information in " + path.string());
    return std::nullopt;
  }
  const AVCodec* codec = nullptr;
  int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (stream < 0 || !codec) {
    fail(error, "no audio stream in " + path.string());
    return std::nullopt;
  }
  std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
  if (!decoder ||
      avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
      avcodec_open2(decoder.get(), codec, nullptr) < 0) {
    fail(error, "cannot open the decoder for " + path.string());
    return std::nullopt;
  }
  if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&decoder->ch_layout, decoder->ch_layout.nb_channels);
  SwrContext* swrRaw = nullptr;
  AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  if (swr_alloc_set_opts2(&swrRaw, &mono, AV_SAMPLE_FMT_S16, 16000, &decoder->ch_layout,
                          decoder->sample_fmt, decoder->sample_rate, 0, nullptr) < 0 ||
      swr_init(swrRaw) < 0) {
    swr_free(&swrRaw);
    fail(error, "cannot convert the audio of " + path.string());
    return std::nullopt;
  }
  std::unique_ptr<SwrContext, SwrFreer> swr(swrRaw);
  std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  std::vector<int16_t> out;
  auto drain = [&] {
    while (avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
      append(swr.get(), frame.get(), out);
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream && avcodec_send_packet(decoder.get(), packet.get()) >= 0)
      drain();
    av_packet_unref(packet.get());
  }
  avcodec_send_packet(decoder.get(), nullptr);
  drain();
  append(swr.get(), nullptr, out);
  return out;
}

} // namespace orv
