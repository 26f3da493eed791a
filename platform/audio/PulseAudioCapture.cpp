#include "platform/audio/PulseAudioCapture.h"

#include "platform/audio/PulseSupport.h"

#include <pulse/pulseaudio.h>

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

bool fail(AudioSystemFailure* failure, AudioSystemError kind, std::string message) {
  if (failure)
    *failure = AudioSystemFailure{kind, std::move(message)};
  return false;
}

} // namespace

std::unique_ptr<PulseAudioCapture> PulseAudioCapture::start(const std::string& server,
                                                            const std::string& sourceName,
                                                            AudioSystem::BufferHandler handler,
                                                            AudioSystemFailure* failure) {
  std::unique_ptr<PulseAudioCapture> capture(new PulseAudioCapture());
  capture->handler_ = std::move(handler);
  capture->loop_ = pa_threaded_mainloop_new();
  pa_threaded_mainloop_set_name(capture->loop_, "orv-capture");
  if (pa_threaded_mainloop_start(capture->loop_) < 0) {
    fail(failure, AudioSystemError::failed, "could not start the capture thread");
    return nullptr;
  }
  pa_threaded_mainloop* loop = capture->loop_;
  pa_threaded_mainloop_lock(loop);
  auto unlockAndFail = [&](AudioSystemError kind, std::string message) {
    fail(failure, kind, std::move(message));
    pa_threaded_mainloop_unlock(loop);
    capture->stop();
    return nullptr;
  };

  capture->context_ = pa_context_new(pa_threaded_mainloop_get_api(loop), "Orvindle capture");
  if (!pulse::connectContext(loop, capture->context_, server, pulse::kOperationTimeout)) {
    int code = pa_context_errno(capture->context_);
    return unlockAndFail(code == PA_ERR_ACCESS ? AudioSystemError::accessDenied
                                               : AudioSystemError::serverUnavailable,
                         std::string("sound server: ") + pa_strerror(code));
  }

  SourceLookup lookup{loop};
  pa_operation* op = pa_context_get_source_info_by_name(
      capture->context_, sourceName.c_str(),
      [](pa_context*, const pa_source_info* info, int eol, void* userdata) {
        auto* l = static_cast<SourceLookup*>(userdata);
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
    return unlockAndFail(AudioSystemError::noSuchSource, "no source named " + sourceName);
  if (lookup.isMonitor)
    return unlockAndFail(AudioSystemError::noSuchSource, sourceName + " is not a microphone");

  // The source's own rate and channel map, as float: conversion is ours.
  pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, lookup.spec.rate, lookup.spec.channels};
  capture->format_ = AudioFormat{double(spec.rate), spec.channels};
  capture->stream_ = pa_stream_new(capture->context_, "Dictation", &spec, &lookup.map);
  if (!capture->stream_)
    return unlockAndFail(AudioSystemError::failed, "could not create the record stream");
  pa_stream_set_state_callback(capture->stream_, onStreamState, capture.get());
  pa_stream_set_read_callback(capture->stream_, onRead, capture.get());
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  attr.fragsize = uint32_t(pa_usec_to_bytes(kFragment, &spec));
  auto flags = pa_stream_flags_t(PA_STREAM_DONT_MOVE | PA_STREAM_ADJUST_LATENCY);
  if (pa_stream_connect_record(capture->stream_, sourceName.c_str(), &attr, flags) < 0)
    return unlockAndFail(AudioSystemError::failed,
                         std::string("record stream: ") +
                             pa_strerror(pa_context_errno(capture->context_)));
  pa_stream* stream = capture->stream_;
  pulse::waitFor(
      loop, capture->context_,
      [&] {
        pa_stream_state_t s = pa_stream_get_state(stream);
        return s == PA_STREAM_READY || !PA_STREAM_IS_GOOD(s);
      },
      pulse::kOperationTimeout);
  if (pa_stream_get_state(stream) != PA_STREAM_READY) {
    int code = pa_context_errno(capture->context_);
    return unlockAndFail(code == PA_ERR_ACCESS ? AudioSystemError::accessDenied
                                               : AudioSystemError::failed,
                         std::string("record stream: ") + pa_strerror(code));
  }
  pa_threaded_mainloop_unlock(loop);
  return capture;
}

PulseAudioCapture::~PulseAudioCapture() {
  stop();
}

void PulseAudioCapture::stop() {
  if (!loop_)
    return;
  pa_threaded_mainloop_lock(loop_);
  if (stream_) {
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  pulse::releaseContext(context_);
  pulse::releaseLoop(loop_);
}

void PulseAudioCapture::onStreamState(pa_stream*, void* self) {
  pa_threaded_mainloop_signal(static_cast<PulseAudioCapture*>(self)->loop_, 0);
}

void PulseAudioCapture::onRead(pa_stream* stream, size_t, void* self) {
  auto* capture = static_cast<PulseAudioCapture*>(self);
  while (pa_stream_readable_size(stream) > 0) {
    const void* data = nullptr;
    size_t bytes = 0;
    if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
      return;
    if (data) { // a hole (no data) is skipped
      SampleBuffer buffer{capture->format_, SampleEncoding::float32,
                          static_cast<const uint8_t*>(data), bytes};
      capture->handler_(buffer);
    }
    pa_stream_drop(stream);
  }
}

} // namespace orv
