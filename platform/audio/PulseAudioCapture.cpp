/*
 * Records one PulseAudio source and hands its audio to a handler, stamping each buffer with the
 * monotonic time of its first frame. start() runs on the caller's thread: it connects, checks that
 * the source is of the wanted kind, opens the stream and waits until it is ready. From then on
 * libpulse calls onRead and onStreamState on the loop's thread with the loop's lock held, and
 * start() and stop() take the same lock before they touch the context or the stream.
 */
#include "platform/audio/PulseAudioCapture.h"

#include "platform/audio/PulseSupport.h"

#include <pulse/pulseaudio.h>
#include <time.h>

namespace orv {
namespace {

constexpr pa_usec_t kFragment = 20 * PA_USEC_PER_MSEC;

struct SourceLookup {
  pa_threaded_mainloop* loop;
  bool found = false;
  bool isMonitor = false;
  pa_sample_spec spec{};
  pa_channel_map map{};
};

// Accepts a null `failure`, for callers that want no details. The result is false every time;
// start() ignores it and returns a null pointer itself.
bool fail(AudioSystemFailure* failure, AudioSystemError kind, std::string message, int code) {
  if (failure)
    *failure = AudioSystemFailure{kind, std::move(message), code};
  return false;
}

// CLOCK_MONOTONIC does not jump when the wall clock is set, so differences between two readings
// hold for stream timing.
double monotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

} // namespace

std::unique_ptr<PulseAudioCapture> PulseAudioCapture::start(const std::string& server,
                                                            const std::string& sourceName,
                                                            AudioSystem::BufferHandler handler,
                                                            AudioSystemFailure* failure,
                                                            std::optional<Monitor> monitor) {
  std::unique_ptr<PulseAudioCapture> capture(new PulseAudioCapture());
  capture->handler_ = std::move(handler);
  capture->monitor_ = std::move(monitor);
  const bool wantsMonitor = capture->monitor_.has_value();
  capture->loop_ = pa_threaded_mainloop_new();
  pa_threaded_mainloop_set_name(capture->loop_, "orv-capture");
  if (pa_threaded_mainloop_start(capture->loop_) < 0) {
    fail(failure, AudioSystemError::failed, "could not start the capture thread", 0);
    return nullptr;
  }
  pa_threaded_mainloop* loop = capture->loop_;
  pa_threaded_mainloop_lock(loop);
  // The lock is given back before stop(), which takes it again itself. Callers read
  // pa_context_errno into `code` first, because stop() releases the context.
  auto unlockAndFail = [&](AudioSystemError kind, std::string message, int code = 0) {
    fail(failure, kind, std::move(message), code);
    pa_threaded_mainloop_unlock(loop);
    capture->stop();
    return nullptr;
  };

  capture->context_ = pa_context_new(pa_threaded_mainloop_get_api(loop), "Orvindle capture");
  if (!pulse::connectContext(loop, capture->context_, server, pulse::kOperationTimeout)) {
    int code = pa_context_errno(capture->context_);
    return unlockAndFail(code == PA_ERR_ACCESS ? AudioSystemError::accessDenied
                                               : AudioSystemError::serverUnavailable,
                         std::string("sound server: ") + pa_strerror(code), code);
  }

  SourceLookup lookup{loop};
  pa_operation* op = pa_context_get_source_info_by_name(
      capture->context_, sourceName.c_str(),
      [](pa_context*, const pa_source_info* info, int eol, void* userdata) {
        auto* l = static_cast<SourceLookup*>(userdata);
        // The last call has eol nonzero and carries no source. An unknown name brings only that
        // call, so `found` stays false.
        if (!eol && info) {
          l->found = true;
          l->isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
          l->spec = info->sample_spec;
          l->map = info->channel_map;
        }
      },
      &lookup);
  pulse::waitForOperation(loop, capture->context_, op, pulse::kOperationTimeout);
  if (!lookup.found)
    return unlockAndFail(AudioSystemError::noSuchSource, "no source named " + sourceName,
                         PA_ERR_NOENTITY);
  if (lookup.isMonitor && !wantsMonitor)
    return unlockAndFail(AudioSystemError::noSuchSource, sourceName + " is not a microphone",
                         PA_ERR_INVALID);
  if (!lookup.isMonitor && wantsMonitor)
    return unlockAndFail(AudioSystemError::noSuchSource, sourceName + " is not an output monitor",
                         PA_ERR_INVALID);

  // The source's own rate and channel map, as float: conversion is ours.
  pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, lookup.spec.rate, lookup.spec.channels};
  // Set before the callbacks are installed: onRead and firstFrameTime divide by its rate and
  // channel count.
  capture->format_ = AudioFormat{double(spec.rate), spec.channels};
  capture->stream_ = pa_stream_new(
      capture->context_, wantsMonitor ? "Meeting system audio" : "Dictation", &spec, &lookup.map);
  if (!capture->stream_)
    return unlockAndFail(AudioSystemError::failed, "could not create the record stream");
  pa_stream_set_state_callback(capture->stream_, onStreamState, capture.get());
  pa_stream_set_read_callback(capture->stream_, onRead, capture.get());
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  // At 48000 Hz stereo, 20 ms is 960 frames of 8 bytes, so fragments of 7680 bytes are asked for.
  attr.fragsize = uint32_t(pa_usec_to_bytes(kFragment, &spec));
  auto flags = pa_stream_flags_t(PA_STREAM_DONT_MOVE | PA_STREAM_ADJUST_LATENCY);
  if (pa_stream_connect_record(capture->stream_, sourceName.c_str(), &attr, flags) < 0) {
    int code = pa_context_errno(capture->context_);
    return unlockAndFail(AudioSystemError::failed,
                         std::string("record stream: ") + pa_strerror(code), code);
  }
  pa_stream* stream = capture->stream_;
  pulse::waitFor(
      loop, capture->context_,
      [&] {
        // A stream that fails or terminates also ends the wait, so the state is read once more
        // below to tell the outcomes apart.
        pa_stream_state_t s = pa_stream_get_state(stream);
        return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
      },
      pulse::kOperationTimeout);
  if (pa_stream_get_state(stream) != PA_STREAM_READY) {
    int code = pa_context_errno(capture->context_);
    return unlockAndFail(code == PA_ERR_ACCESS ? AudioSystemError::accessDenied
                                               : AudioSystemError::failed,
                         std::string("record stream: ") + pa_strerror(code), code);
  }
  // Set only once the stream is ready: a failure during startup is told through the null result
  // and `failure`, not through `ended`. For a microphone it stays false.
  capture->reportEnd_ = wantsMonitor;
  pa_threaded_mainloop_unlock(loop);
  return capture;
}

PulseAudioCapture::~PulseAudioCapture() {
  stop();
}

// Call it from a thread other than the loop's, so not from the buffer or end handler: libpulse
// does not allow its lock to be taken on the loop's own thread.
void PulseAudioCapture::stop() {
  if (!loop_)
    return;
  pa_threaded_mainloop_lock(loop_);
  pulse::releaseStream(stream_);
  pulse::releaseContext(context_);
  pulse::releaseLoop(loop_);
}

void PulseAudioCapture::onStreamState(pa_stream* stream, void* self) {
  auto* capture = static_cast<PulseAudioCapture*>(self);
  pa_threaded_mainloop_signal(capture->loop_, 0);
  pa_stream_state_t state = pa_stream_get_state(stream);
  if (PA_STREAM_IS_GOOD(state) || !capture->reportEnd_ || !capture->monitor_->ended)
    return;
  capture->reportEnd_ = false; // stop() detaches this callback first: only ends of its own
  int code = pa_context_errno(pa_stream_get_context(stream));
  capture->monitor_->ended(state == PA_STREAM_FAILED ? pa_strerror(code) : "the stream ended");
}

// The frames of one stream are contiguous: each has the stream's start time plus its position.
// Frames readable now were captured by now, so now less their position is the latest the stream
// can have started; the earliest such bound seen is kept. Times so never jump ahead of the
// frames within a stream, however the delivery bunches up.
std::optional<double> PulseAudioCapture::firstFrameTime(pa_stream* stream) {
  const size_t bytesPerFrame = 4 * format_.channels;
  const uint64_t readable = pa_stream_readable_size(stream) / bytesPerFrame;
  // At 48000 Hz with 48000 frames read, 960 readable and the clock at 100.00, the bound is 100.00
  // - 1.02 = 98.98, and the next frame gets 99.98. If the following 960 frames turn up late, at
  // 100.05, their bound is 99.01; the earlier 98.98 is kept and they get 100.00, exactly 0.02 s
  // on.
  const double bound = monotonicSeconds() - double(framesRead_ + readable) / format_.sampleRate;
  if (!streamStart_ || bound < *streamStart_)
    streamStart_ = bound;
  return *streamStart_ + double(framesRead_) / format_.sampleRate;
}

void PulseAudioCapture::onRead(pa_stream* stream, size_t, void* self) {
  auto* capture = static_cast<PulseAudioCapture*>(self);
  // The oldest unread frame was captured one record latency ago; later fragments follow it.
  std::optional<double> hostTime = capture->firstFrameTime(stream);
  while (pa_stream_readable_size(stream) > 0) {
    const void* data = nullptr;
    size_t bytes = 0;
    // An empty queue shows as zero bytes, and then there is nothing to drop.
    if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
      return;
    if (data) { // a hole (no data) is skipped
      // The data belongs to libpulse and is valid only until pa_stream_drop, so the handler runs
      // first.
      SampleBuffer buffer{capture->format_, SampleEncoding::float32,
                          static_cast<const uint8_t*>(data), bytes, hostTime};
      capture->handler_(buffer);
    }
    // Holes count too, or the times of later frames would fall behind. 7680 bytes of stereo are
    // 960 frames, which move the time on by 0.02 s at 48000 Hz.
    const auto frames = uint64_t(bytes / (4 * capture->format_.channels));
    capture->framesRead_ += frames;
    if (hostTime)
      *hostTime += double(frames) / capture->format_.sampleRate;
    pa_stream_drop(stream);
  }
}

} // namespace orv
