/*
 * Encodes planar float audio to AAC and stores it in an MPEG-4 file through libavcodec and
 * libavformat. write() copies samples into a queue, drainFifo() cuts the queue into encoder
 * frames, and encode() passes these to the encoder and its packets to the muxer, whose bytes reach
 * the descriptor through writeOut() and seekOut(). They share one State, which open() builds step
 * by step and marks open last. close() empties the queue, then the encoder, then writes the
 * trailer; that order must stay, or the last samples would miss the file.
 */
#include "platform/audio/AudioFileWriter.h"

#include "platform/audio/LibavError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/audio/LibavFunctions.h"

namespace orv {
namespace {

// libavformat's output goes through our own descriptor, so the file is created 0600 and a
// symbolic link at the path is not followed.
int writeOut(void* opaque, uint8_t* data, int size) {
  int fd = *static_cast<int*>(opaque);
  int left = size;
  // write() may take only part of the data: if 20000 of 32768 bytes go out, the next pass sends
  // the other 12768.
  while (left > 0) {
    ssize_t n = ::write(fd, data, size_t(left));
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return AVERROR(errno);
    }
    data += n;
    left -= int(n);
  }
  return size;
}

int64_t seekOut(void* opaque, int64_t offset, int whence) {
  int fd = *static_cast<int*>(opaque);
  // With AVSEEK_SIZE libavformat asks for the file's size, and the position must not move.
  // AVSEEK_FORCE is masked off below because lseek does not know that flag.
  if (whence & AVSEEK_SIZE) {
    struct stat st {};
    return fstat(fd, &st) == 0 ? int64_t(st.st_size) : AVERROR(errno);
  }
  off_t at = lseek(fd, off_t(offset), whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : int64_t(at);
}

} // namespace

// Stays at one heap address for its whole life, since the I/O context keeps a pointer to `fd`. The
// destructor copes with a half-built state, so open() can return at any step without its own
// cleanup.
struct AudioFileWriter::State {
  int fd = -1;
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVAudioFifo* fifo = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  AudioFormat processing;
  int64_t nextPts = 0;
  bool headerWritten = false;
  bool open = false;

  ~State() {
    libav().av_packet_free(&packet);
    libav().av_frame_free(&frame);
    if (fifo)
      libav().av_audio_fifo_free(fifo);
    libav().avcodec_free_context(&codec);
    if (format)
      libav().avformat_free_context(format);
    if (io) {
      // Freed through the context, because libavformat may have replaced the buffer that open()
      // allocated.
      libav().av_freep(&io->buffer);
      libav().avio_context_free(&io);
    }
    if (fd >= 0)
      ::close(fd);
  }

  // Sends `f` (nothing to drain) to the encoder and writes every packet it gives back.
  bool encode(AVFrame* f, std::string* error) {
    int rc = libav().avcodec_send_frame(codec, f);
    if (rc < 0)
      return failWith(error, "encode failed: " + libavErrorText(rc));
    for (;;) {
      rc = libav().avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants more input, so a frame may yield no packet yet; EOF ends
      // the drain that a null frame starts.
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
        return true;
      if (rc < 0)
        return failWith(error, "encode failed: " + libavErrorText(rc));
      // The encoder counts in its own time base, while writing the header may have given the
      // stream another one.
      libav().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      rc = libav().av_interleaved_write_frame(format, packet);
      libav().av_packet_unref(packet);
      if (rc < 0)
        return failWith(error, "write failed: " + libavErrorText(rc));
    }
  }

  // Encodes whole encoder frames from the queue; with `all`, also the short remainder.
  bool drainFifo(bool all, std::string* error) {
    // With encoder frames of 1024 and 2500 samples per channel queued, two frames go out with pts
    // 0 and 1024, and 452 samples stay for the next write. With `all` they follow as a short frame
    // with pts 2048, which has to be the last one.
    while (libav().av_audio_fifo_size(fifo) >= codec->frame_size ||
           (all && libav().av_audio_fifo_size(fifo) > 0)) {
      int n = std::min(libav().av_audio_fifo_size(fifo), codec->frame_size);
      // The encoder may still hold a reference to the samples of the frame sent before.
      int rc = libav().av_frame_make_writable(frame);
      if (rc < 0)
        return failWith(error, "encode failed: " + libavErrorText(rc));
      frame->nb_samples = n;
      if (libav().av_audio_fifo_read(fifo, reinterpret_cast<void**>(frame->data), n) < n)
        return failWith(error, "encode failed: short read");
      frame->pts = nextPts;
      nextPts += n;
      if (!encode(frame, error))
        return false;
    }
    return true;
  }
};

AudioFileWriter::AudioFileWriter(std::filesystem::path path)
    : path_(std::move(path)), state_(std::make_unique<State>()) {}

AudioFileWriter::~AudioFileWriter() {
  close();
}

std::unique_ptr<AudioFileWriter> AudioFileWriter::open(const std::filesystem::path& path,
                                                       const AudioFileSettings& settings,
                                                       std::string* error) {
  if (settings.sampleRate < 8000 || settings.sampleRate > 96000 || settings.channels < 1 ||
      settings.channels > 8 || settings.bitRate <= 0) {
    failWith(error, "unsupported file settings");
    return nullptr;
  }
  // libav() throws when the module cannot be opened, so this check comes before the first use of
  // the table.
  if (!libavReady(error))
    return nullptr;
  static std::once_flag quiet;
  std::call_once(quiet, [] { libav().av_log_set_level(AV_LOG_ERROR); }); // no encoder statistics
  std::unique_ptr<AudioFileWriter> writer(new AudioFileWriter(path));
  State& s = *writer->state_;
  s.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (s.fd < 0) {
    failWith(error, "could not create " + path.string() + ": " + std::strerror(errno));
    return nullptr;
  }
  fchmod(s.fd, 0600); // an existing file keeps its mode otherwise

  const AVCodec* aac = libav().avcodec_find_encoder(AV_CODEC_ID_AAC);
  int rc = aac ? libav().avformat_alloc_output_context2(&s.format, nullptr, "ipod", nullptr)
               : AVERROR_ENCODER_NOT_FOUND;
  if (rc < 0 || !s.format) {
    failWith(error, "no AAC-in-MPEG-4 writer: " + libavErrorText(rc));
    return nullptr;
  }
  s.format->url = libav().av_strdup(path.c_str());
  s.codec = libav().avcodec_alloc_context3(aac);
  s.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
  s.codec->sample_rate = int(settings.sampleRate);
  libav().av_channel_layout_default(&s.codec->ch_layout, int(settings.channels));
  s.codec->bit_rate = settings.bitRate;
  s.codec->time_base = AVRational{1, s.codec->sample_rate};
  // MPEG-4 keeps the decoder's setup in the index instead of in the packets. The flag must be set
  // before the encoder is opened, and the parameters are copied to the stream after that.
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
    s.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((rc = libav().avcodec_open2(s.codec, aac, nullptr)) < 0) {
    failWith(error, "could not open the AAC encoder: " + libavErrorText(rc));
    return nullptr;
  }
  s.stream = libav().avformat_new_stream(s.format, nullptr);
  if (!s.stream || libav().avcodec_parameters_from_context(s.stream->codecpar, s.codec) < 0) {
    failWith(error, "could not add the audio track");
    return nullptr;
  }
  s.stream->time_base = s.codec->time_base;

  constexpr int ioSize = 32 * 1024;
  auto* ioBuffer = static_cast<unsigned char*>(libav().av_malloc(ioSize));
  s.io = libav().avio_alloc_context(ioBuffer, ioSize, 1, &s.fd, nullptr, writeOut, seekOut);
  if (!s.io) {
    libav().av_free(ioBuffer);
    failWith(error, "out of memory");
    return nullptr;
  }
  s.format->pb = s.io;
  // Tells libavformat that the I/O context is ours, so State frees it separately.
  s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  AVDictionary* options = nullptr;
  if (settings.fragmented) {
    // The index with the first fragment, then a fragment every half second, each handed to the
    // file at once.
    libav().av_dict_set(&options, "movflags", "+delay_moov+default_base_moof", 0);
    libav().av_dict_set(&options, "frag_duration", "500000", 0);
    s.format->flush_packets = 1;
  }
  rc = libav().avformat_write_header(s.format, &options);
  libav().av_dict_free(&options);
  if (rc < 0) {
    failWith(error, "could not write the file header: " + libavErrorText(rc));
    return nullptr;
  }
  s.headerWritten = true;
  int frameSize = s.codec->frame_size > 0 ? s.codec->frame_size : 1024;
  s.fifo = libav().av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, int(settings.channels), frameSize * 4);
  s.frame = libav().av_frame_alloc();
  s.packet = libav().av_packet_alloc();
  if (!s.fifo || !s.frame || !s.packet) {
    failWith(error, "out of memory");
    return nullptr;
  }
  s.frame->format = AV_SAMPLE_FMT_FLTP;
  s.frame->sample_rate = s.codec->sample_rate;
  s.frame->nb_samples = frameSize;
  libav().av_channel_layout_copy(&s.frame->ch_layout, &s.codec->ch_layout);
  if (libav().av_frame_get_buffer(s.frame, 0) < 0) {
    failWith(error, "out of memory");
    return nullptr;
  }
  s.processing = AudioFormat{settings.sampleRate, settings.channels};
  // Kept outside State so that processingFormat() still answers after close() has dropped it.
  writer->processing_ = s.processing;
  // Until this is set, close() does nothing, so a failed open() writes no trailer. The file it
  // created or emptied stays on disk.
  s.open = true;
  return writer;
}

AudioFormat AudioFileWriter::processingFormat() const {
  return processing_;
}

bool AudioFileWriter::isOpen() const {
  return state_ && state_->open;
}

bool AudioFileWriter::write(const PcmBuffer& buffer, std::string* error) {
  if (!isOpen())
    return failWith(error, "the file is closed");
  State& s = *state_;
  if (buffer.format != s.processing || buffer.channels.size() < s.processing.channels)
    return failWith(error, "buffer is not in the file's processing format");
  if (buffer.frameLength == 0)
    return true;
  // Eight is the channel limit that open() enforces.
  void* planes[8];
  for (uint32_t c = 0; c < s.processing.channels; ++c)
    planes[c] = const_cast<float*>(buffer.channels[c].data());
  int rc = libav().av_audio_fifo_write(s.fifo, planes, int(buffer.frameLength));
  if (rc < int(buffer.frameLength))
    return failWith(error, "write failed: " + libavErrorText(rc < 0 ? rc : AVERROR(ENOMEM)));
  return s.drainFifo(false, error);
}

bool AudioFileWriter::close(std::string* error) {
  if (!state_ || !state_->open)
    return true;
  State& s = *state_;
  s.open = false;
  bool ok = s.drainFifo(true, error);
  // The encoder is drained even after a failure, but then without `error`, so the first failure's
  // text is kept.
  ok = s.encode(nullptr, ok ? error : nullptr) && ok;
  int rc = libav().av_write_trailer(s.format);
  if (rc < 0 && ok)
    ok = failWith(error, "could not finish the file: " + libavErrorText(rc));
  libav().avio_flush(s.io);
  if (::close(s.fd) != 0 && ok)
    ok = failWith(error, std::string("could not close the file: ") + std::strerror(errno));
  // Keeps State's destructor from closing the same number again, which another file could have by
  // then.
  s.fd = -1;
  state_.reset();
  return ok;
}

} // namespace orv
