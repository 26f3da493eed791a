/*
 * Plays a recording held in memory by decoding it piece by piece as the sound server asks for
 * more. prepareToPlay() builds the loop, context and a paused stream; play() and pause() only
 * uncork and cork it. onWrite runs on the loop's thread, and when the reader has no more frames it
 * starts a drain, whose completion in onDrained reports the end to the finished handler.
 */
#include "platform/audio/PulseAudioPlayer.h"

#include "platform/audio/AudioFileReader.h"
#include "platform/audio/PulseSupport.h"

#include <pulse/pulseaudio.h>

#include <vector>

namespace orv {

std::unique_ptr<PulseAudioPlayer> PulseAudioPlayer::make(std::string bytes, std::string server) {
  auto reader = AudioFileReader::openBytes(std::move(bytes));
  if (!reader)
    return nullptr;
  return std::unique_ptr<PulseAudioPlayer>(new PulseAudioPlayer(std::move(reader), server));
}

PulseAudioPlayer::PulseAudioPlayer(std::unique_ptr<AudioFileReader> reader, std::string server)
    : reader_(std::move(reader)), server_(std::move(server)) {}

PulseAudioPlayer::~PulseAudioPlayer() {
  release();
}

void PulseAudioPlayer::release() {
  if (!loop_)
    return;
  pa_threaded_mainloop_lock(loop_);
  // Set under the lock before the stream is released, so that a drain ending during teardown is
  // not reported.
  stopped_ = true;
  pulse::releaseStream(stream_);
  pulse::releaseContext(context_);
  pulse::releaseLoop(loop_);
  playing_ = false;
}

bool PulseAudioPlayer::prepareToPlay() {
  if (stream_)
    return true;
  loop_ = pa_threaded_mainloop_new();
  if (!loop_)
    return false;
  pa_threaded_mainloop_set_name(loop_, "orv-playback");
  if (pa_threaded_mainloop_start(loop_) < 0) {
    // The thread never ran, so the loop is freed directly, and the null pointer leaves release()
    // nothing to do.
    pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    return false;
  }
  pa_threaded_mainloop_lock(loop_);
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Orvindle");
  bool ready =
      context_ && pulse::connectContext(loop_, context_, server_, pulse::kOperationTimeout);
  const auto format = reader_->processingFormat();
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, uint32_t(format.sampleRate),
                            uint8_t(format.channels)};
  if (ready && pa_sample_spec_valid(&spec)) {
    stream_ = pa_stream_new(context_, "Note audio", &spec, nullptr);
    if (stream_) {
      pa_stream_set_write_callback(stream_, onWrite, this);
      pa_stream_set_state_callback(
          stream_,
          [](pa_stream*, void* loop) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
          },
          loop_);
      // A short buffer, so that pause and stop take effect at once.
      pa_buffer_attr attr{};
      attr.maxlength = uint32_t(-1);
      // At 48000 Hz stereo, 200 ms is 9600 frames or 76800 bytes. The fields set to -1 are left
      // for the server to choose.
      attr.tlength = uint32_t(pa_usec_to_bytes(200 * PA_USEC_PER_MSEC, &spec));
      attr.prebuf = uint32_t(-1);
      attr.minreq = uint32_t(-1);
      attr.fragsize = uint32_t(-1);
      // Starting corked lets the stream become ready, and onWrite queue audio, without a sound
      // before play().
      const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
      ready = pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) >= 0 &&
              pulse::waitFor(
                  loop_, context_,
                  [this] {
                    auto state = pa_stream_get_state(stream_);
                    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
                  },
                  pulse::kOperationTimeout) &&
              pa_stream_get_state(stream_) == PA_STREAM_READY;
    } else {
      ready = false;
    }
  } else {
    ready = false;
  }
  // Given back before release(), which takes the lock itself.
  pa_threaded_mainloop_unlock(loop_);
  if (!ready)
    release();
  return ready;
}

bool PulseAudioPlayer::play() {
  if (!stream_ && !prepareToPlay())
    return false;
  cork(false);
  playing_ = true;
  return true;
}

void PulseAudioPlayer::pause() {
  if (!stream_)
    return;
  // Queued audio is kept, so play() goes on from the same place.
  cork(true);
  playing_ = false;
}

void PulseAudioPlayer::stop() {
  if (!loop_)
    return;
  pa_threaded_mainloop_lock(loop_);
  // Marked before the cork and the flush, so that a drain completing between these steps stays
  // silent.
  stopped_ = true;
  pa_threaded_mainloop_unlock(loop_);
  if (stream_) {
    cork(true);
    pa_threaded_mainloop_lock(loop_);
    if (pa_operation* op = pa_stream_flush(stream_, nullptr, nullptr))
      pa_operation_unref(op);
    pa_threaded_mainloop_unlock(loop_);
  }
  playing_ = false;
}

void PulseAudioPlayer::setFinishedHandler(Finished handler) {
  // A mutex of its own, not the loop's lock, lets the handler be set before prepareToPlay() has
  // made a loop.
  std::lock_guard lock(handlerMutex_);
  finished_ = std::move(handler);
}

void PulseAudioPlayer::cork(bool corked) {
  pa_threaded_mainloop_lock(loop_);
  // The request is sent but not waited for. Dropping our reference does not cancel it.
  if (pa_operation* op = pa_stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr))
    pa_operation_unref(op);
  pa_threaded_mainloop_unlock(loop_);
}

void PulseAudioPlayer::onWrite(pa_stream* stream, size_t bytes, void* self) {
  auto* player = static_cast<PulseAudioPlayer*>(self);
  if (player->ended_)
    return;
  const auto format = player->reader_->processingFormat();
  const size_t frameBytes = sizeof(float) * format.channels;
  // At least one frame is read, because an empty read means the end below. A request of 4 bytes on
  // a stereo stream, with frames of 8, would otherwise come to zero.
  size_t frames = std::max<size_t>(bytes / frameBytes, 1);
  auto buffer = PcmBuffer::make(format, frames);
  std::string error;
  if (!player->reader_->read(buffer, frames, &error))
    buffer.frameLength = 0; // a damaged tail ends the audio there
  if (buffer.frameLength == 0) {
    player->ended_ = true;
    // The last frames are still queued here; the drain calls onDrained when they have been played.
    if (pa_operation* op = pa_stream_drain(stream, onDrained, self))
      pa_operation_unref(op);
    return;
  }
  std::vector<float> interleaved(buffer.frameLength * format.channels);
  // PulseAudio wants the channels interleaved: in stereo, frame 3 of channel 1 goes to index 7.
  for (size_t i = 0; i < buffer.frameLength; ++i)
    for (size_t c = 0; c < format.channels; ++c)
      interleaved[i * format.channels + c] = buffer.channels[c][i];
  // With no free callback libpulse copies the samples, so the local vector may go away on return.
  pa_stream_write(stream, interleaved.data(), interleaved.size() * sizeof(float), nullptr, 0,
                  PA_SEEK_RELATIVE);
}

void PulseAudioPlayer::onDrained(pa_stream*, int success, void* self) {
  auto* player = static_cast<PulseAudioPlayer*>(self);
  if (player->stopped_)
    return;
  player->stopped_ = true; // reported once
  player->playing_ = false;
  Finished finished;
  {
    // The handler is copied under the mutex and called after it is released, so it may call
    // setFinishedHandler without a deadlock.
    std::lock_guard lock(player->handlerMutex_);
    finished = player->finished_;
  }
  if (finished)
    finished(success != 0);
}

std::unique_ptr<AudioPlayer> PulseAudioPlayerFactory::makePlayer(std::string bytes) {
  return PulseAudioPlayer::make(std::move(bytes), server_);
}

} // namespace orv
