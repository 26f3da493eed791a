/*
 * Decodes the best audio stream of a file or of bytes in memory to planar float, at the stream's
 * own rate and channel count. Both ways of opening end in openDecoder(), which sets up the
 * decoder, the sample format converter and the frame counts used for trimming. After that fill()
 * pulls packets through decoder and converter into the held frames, and read() and seek() take
 * frames off the front with drop(). Position only moves forward, as dropped frames are not kept.
 */
#include "platform/audio/AudioFileReader.h"

#include "platform/audio/LibavError.h"

#include "platform/audio/LibavFunctions.h"

#include <algorithm>

namespace orv {

// Owns the libav objects and the decoded frames. Between calls the vectors in held have equal
// lengths, and their first frame is the one at position_, so held and position_ must change
// together, as drop() does.
struct AudioFileReader::State {
  AVFormatContext* file = nullptr;
  AVCodecContext* decoder = nullptr;
  SwrContext* swr = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  bool inputDone = false; // every packet sent, the decoder flushed
  // Set once the converter is about to be flushed; from then on fill() decodes nothing and only
  // what is held remains.
  bool decoderDone = false;
  int64_t length = -1; // frames, from the container's duration (the edit list's), when known
  // Frames before time zero still to drop: a fragmented file says its encoder's priming by a
  // negative start, where a plain one's edit list makes the demuxer drop it itself.
  int64_t primingLeft = 0;
  // Audio read from memory: the bytes and libavformat's reader over them.
  std::string bytes;
  size_t readAt = 0;
  AVIOContext* io = nullptr;
  // Decoded frames not yet handed out, one vector per channel.
  std::vector<std::vector<float>> held;

  ~State() {
    libav().av_packet_free(&packet);
    libav().av_frame_free(&frame);
    libav().swr_free(&swr);
    libav().avcodec_free_context(&decoder);
    // The format context goes before the I/O context it reads through. For audio from memory,
    // closing it leaves io alone, because the caller supplied it.
    if (file)
      libav().avformat_close_input(&file);
    if (io) {
      // The buffer is freed through io because libavformat may have replaced the one allocated in
      // openBytes().
      libav().av_freep(&io->buffer);
      libav().avio_context_free(&io);
    }
  }

  static int readBytes(void* opaque, uint8_t* into, int size) {
    auto* s = static_cast<State*>(opaque);
    // readAt never exceeds the size of bytes, so this subtraction cannot wrap. seekBytes() keeps
    // that rule by refusing targets outside the data.
    size_t n = std::min(size_t(size), s->bytes.size() - s->readAt);
    if (n == 0)
      return AVERROR_EOF;
    std::copy_n(s->bytes.data() + s->readAt, n, into);
    s->readAt += n;
    return int(n);
  }
  static int64_t seekBytes(void* opaque, int64_t offset, int whence) {
    auto* s = static_cast<State*>(opaque);
    const int64_t size = int64_t(s->bytes.size());
    // A size query, which must answer without moving the read position.
    if (whence & AVSEEK_SIZE)
      return size;
    // The mask leaves only the origin and strips flags that libavformat may add to whence.
    int64_t base = (whence & 3) == SEEK_CUR   ? int64_t(s->readAt)
                   : (whence & 3) == SEEK_END ? size
                                              : 0;
    int64_t to = base + offset;
    // Seeking exactly to the end is allowed; the next read then reports end of file.
    if (to < 0 || to > size)
      return -1;
    s->readAt = size_t(to);
    return to;
  }
};

AudioFileReader::AudioFileReader() : state_(std::make_unique<State>()) {}
AudioFileReader::~AudioFileReader() = default;

std::unique_ptr<AudioFileReader> AudioFileReader::open(const std::filesystem::path& path,
                                                       std::string* error) {
  // Checked before a reader exists, because even State's destructor calls through libav().
  if (!libavReady(error))
    return nullptr;
  std::unique_ptr<AudioFileReader> reader(new AudioFileReader());
  int rc = libav().avformat_open_input(&reader->state_->file, path.c_str(), nullptr, nullptr);
  if (rc < 0)
    return failWith(error, "cannot open " + path.string() + ": " + libavErrorText(rc)), nullptr;
  return openDecoder(std::move(reader), path.string(), error);
}

std::unique_ptr<AudioFileReader> AudioFileReader::openBytes(std::string bytes, std::string* error) {
  if (!libavReady(error))
    return nullptr;
  std::unique_ptr<AudioFileReader> reader(new AudioFileReader());
  // The state sits on the heap, so its address, handed to the I/O callbacks below, stays valid
  // while the reader's unique_ptr is moved around.
  State& s = *reader->state_;
  s.bytes = std::move(bytes);
  constexpr int chunk = 1 << 15;
  auto* buffer = static_cast<unsigned char*>(libav().av_malloc(chunk));
  s.io = buffer ? libav().avio_alloc_context(buffer, chunk, 0, &s, State::readBytes, nullptr,
                                             State::seekBytes)
                : nullptr;
  s.file = s.io ? libav().avformat_alloc_context() : nullptr;
  if (!s.file) {
    // Without an I/O context nothing owns the buffer yet, so it is freed by hand. Once io exists,
    // State's destructor frees both.
    if (!s.io)
      libav().av_free(buffer);
    return failWith(error, "out of memory"), nullptr;
  }
  s.file->pb = s.io;
  s.file->flags |= AVFMT_FLAG_CUSTOM_IO;
  int rc = libav().avformat_open_input(&s.file, nullptr, nullptr, nullptr);
  if (rc < 0) // the context was freed by the failed open
    return failWith(error, "cannot open the audio: " + libavErrorText(rc)), nullptr;
  return openDecoder(std::move(reader), "the audio", error);
}

std::unique_ptr<AudioFileReader>
AudioFileReader::openDecoder(std::unique_ptr<AudioFileReader> reader, const std::string& name,
                             std::string* error) {
  State& s = *reader->state_;
  int rc = 0;
  if ((rc = libav().avformat_find_stream_info(s.file, nullptr)) < 0)
    return failWith(error, "no stream information in " + name), nullptr;
  const AVCodec* codec = nullptr;
  s.stream = libav().av_find_best_stream(s.file, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (s.stream < 0 || !codec)
    return failWith(error, "no audio stream in " + name), nullptr;
  s.decoder = libav().avcodec_alloc_context3(codec);
  if (!s.decoder ||
      libav().avcodec_parameters_to_context(s.decoder, s.file->streams[s.stream]->codecpar) < 0 ||
      libav().avcodec_open2(s.decoder, codec, nullptr) < 0)
    return failWith(error, "cannot open the decoder for " + name), nullptr;
  // Some streams give only a channel count; the converter needs a real layout, so the default one
  // for that count is used.
  if (s.decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    libav().av_channel_layout_default(&s.decoder->ch_layout, s.decoder->ch_layout.nb_channels);
  int channels = s.decoder->ch_layout.nb_channels;
  if (channels <= 0 || s.decoder->sample_rate <= 0)
    return failWith(error, "no usable audio format in " + name), nullptr;
  // Same rate and layout, planar float out: the converter only changes the sample format.
  if (libav().swr_alloc_set_opts2(&s.swr, &s.decoder->ch_layout, AV_SAMPLE_FMT_FLTP,
                                  s.decoder->sample_rate, &s.decoder->ch_layout,
                                  s.decoder->sample_fmt, s.decoder->sample_rate, 0, nullptr) < 0 ||
      libav().swr_init(s.swr) < 0)
    return failWith(error, "cannot convert the audio of " + name), nullptr;
  s.frame = libav().av_frame_alloc();
  s.packet = libav().av_packet_alloc();
  if (!s.frame || !s.packet)
    return failWith(error, "out of memory"), nullptr;
  reader->format_ = {double(s.decoder->sample_rate), uint32_t(channels)};
  // The encoder pads the last packet; the container's duration says where the audio ends.
  AVStream* stream = s.file->streams[s.stream];
  // One tick of this time base is one audio frame, so rescaling to it yields frame counts. At
  // 44100 Hz, a start of -1024 and a duration of 45124 in 1/44100 ticks give 1024 priming frames
  // and a length of 44100.
  const AVRational frames{1, s.decoder->sample_rate};
  if (stream->start_time != AV_NOPTS_VALUE && stream->start_time < 0)
    s.primingLeft = libav().av_rescale_q(-stream->start_time, stream->time_base, frames);
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    s.length = std::max<int64_t>(
        libav().av_rescale_q(stream->duration, stream->time_base, frames) - s.primingLeft, 0);
  s.held.assign(size_t(channels), {});
  return reader;
}

int64_t AudioFileReader::length() const {
  return state_ ? state_->length : -1;
}

// Decodes until at least the asked number of frames is held or the stream ends. Ending early is
// still success, so callers check how much is held.
bool AudioFileReader::fill(size_t frames, std::string* error) {
  State& s = *state_;
  std::vector<float*> out(s.held.size());
  // Converts one decoded frame, or flushes the converter when given null, and appends the result
  // to held. The vectors are first grown to the converter's upper bound, then cut to what was
  // really made, less priming and anything past the end.
  auto take = [&](const AVFrame* f) {
    int in = f ? f->nb_samples : 0;
    int room = libav().swr_get_out_samples(s.swr, in);
    if (room <= 0)
      return true;
    size_t at = s.held[0].size();
    for (size_t c = 0; c < s.held.size(); ++c) {
      s.held[c].resize(at + size_t(room));
      out[c] = s.held[c].data() + at;
    }
    int made = libav().swr_convert(s.swr, reinterpret_cast<uint8_t**>(out.data()), room,
                                   f ? const_cast<const uint8_t**>(f->extended_data) : nullptr, in);
    size_t kept = at + size_t(std::max(made, 0));
    // Priming can span several frames: with 1500 left and frames of 1024, the first is dropped
    // whole and the second loses 476.
    if (s.primingLeft > 0 && kept > at) {
      const size_t skip = std::min(kept - at, size_t(s.primingLeft));
      for (auto& ch : s.held)
        ch.erase(ch.begin() + std::ptrdiff_t(at), ch.begin() + std::ptrdiff_t(at + skip));
      kept -= skip;
      s.primingLeft -= int64_t(skip);
    }
    // Held frames start at position_, so at most length minus position_ may stay. With length
    // 1000, position 900 and 160 frames held, 100 are kept.
    if (s.length >= 0)
      kept = std::min(kept, size_t(std::max<int64_t>(s.length - position_, 0)));
    for (auto& ch : s.held)
      ch.resize(kept);
    return made >= 0;
  };
  while (s.held[0].size() < frames && !s.decoderDone) {
    // The decoder is emptied before it is fed: one packet may yield several frames, and a packet
    // is sent only after the decoder has asked for more.
    int rc = libav().avcodec_receive_frame(s.decoder, s.frame);
    if (rc == 0) {
      bool ok = take(s.frame);
      libav().av_frame_unref(s.frame);
      if (!ok)
        return failWith(error, "audio conversion failed");
      continue;
    }
    if (rc == AVERROR_EOF) {
      s.decoderDone = true;
      if (!take(nullptr))
        return failWith(error, "audio conversion failed");
      break;
    }
    if (rc != AVERROR(EAGAIN))
      return failWith(error, "decoding failed: " + libavErrorText(rc));
    // After the flush the decoder should give frames or its end. Failing here keeps the loop from
    // reading past the end forever.
    if (s.inputDone)
      return failWith(error, "decoding failed: the decoder wants input after the end");
    rc = libav().av_read_frame(s.file, s.packet);
    if (rc == AVERROR_EOF) {
      s.inputDone = true;
      // A null packet starts the flush, which brings out frames the decoder still delays.
      libav().avcodec_send_packet(s.decoder, nullptr);
      continue;
    }
    if (rc < 0)
      return failWith(error, "reading failed: " + libavErrorText(rc));
    if (s.packet->stream_index == s.stream) {
      rc = libav().avcodec_send_packet(s.decoder, s.packet);
      // A packet with damaged data is skipped and decoding goes on with the next; other errors
      // stop it.
      if (rc < 0 && rc != AVERROR_INVALIDDATA) {
        libav().av_packet_unref(s.packet);
        return failWith(error, "decoding failed: " + libavErrorText(rc));
      }
    }
    libav().av_packet_unref(s.packet);
  }
  return true;
}

void AudioFileReader::drop(size_t frames) {
  for (auto& ch : state_->held)
    ch.erase(ch.begin(), ch.begin() + std::ptrdiff_t(frames));
  position_ += int64_t(frames);
}

bool AudioFileReader::seek(int64_t frame, std::string* error) {
  if (frame < position_)
    return failWith(error, "cannot seek backwards");
  // In steps, so a far seek never holds the whole file.
  constexpr size_t step = 1 << 16;
  while (position_ < frame) {
    // From position 0 to frame 150000 the steps are 65536, 65536 and 18928.
    size_t want = size_t(std::min<int64_t>(frame - position_, step));
    if (!fill(want, error))
      return false;
    size_t have = std::min(want, state_->held[0].size());
    // Reached only when frames are still wanted, so seeking exactly to the end succeeds. On
    // failure the frames already skipped stay skipped.
    if (have == 0)
      return failWith(error, "the file ends before that frame");
    drop(have);
  }
  return true;
}

// May decode to find out, but the frame found stays held for the next read(). An error with
// nothing held also counts as the end.
bool AudioFileReader::atEnd() {
  std::string ignored;
  fill(1, &ignored);
  return state_->held[0].empty();
}

bool AudioFileReader::read(PcmBuffer& buffer, size_t frames, std::string* error) {
  buffer.frameLength = 0;
  if (buffer.format != format_ || !buffer.hasFloatChannelData())
    return failWith(error, "the buffer's format is not the file's processing format");
  frames = std::min(frames, buffer.frameCapacity);
  if (!fill(frames, error))
    return false;
  // Fewer frames than asked means the stream ended; at the very end read() succeeds with a
  // frameLength of zero.
  size_t n = std::min(frames, state_->held[0].size());
  for (size_t c = 0; c < state_->held.size(); ++c)
    std::copy_n(state_->held[c].begin(), n, buffer.channels[c].begin());
  buffer.frameLength = n;
  drop(n);
  return true;
}

} // namespace orv
