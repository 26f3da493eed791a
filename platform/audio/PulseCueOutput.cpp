#include "platform/audio/PulseCueOutput.h"

#include "platform/audio/PulseSupport.h"

#include <pulse/pulseaudio.h>

namespace orv {
namespace {

constexpr pa_sample_spec kSpec{PA_SAMPLE_FLOAT32LE, 44100, 1};
// After a cue's last sample was written, beyond its own length: the buffer's latency (30 ms)
// and a margin, so that the cue's end is never cut.
constexpr pa_usec_t kCorkAfter = 100 * PA_USEC_PER_MSEC;

} // namespace

PulseCueOutput::PulseCueOutput(std::string server, float gain, std::function<void()> onFailure)
    : server_(std::move(server)), gain_(gain), onFailure_(std::move(onFailure)) {}

PulseCueOutput::~PulseCueOutput() {
  if (!loop_)
    return;
  pa_threaded_mainloop_lock(loop_);
  dropStream();
  pulse::releaseContext(context_);
  pulse::releaseLoop(loop_);
}

void PulseCueOutput::start() {
  if (!loop_) {
    loop_ = pa_threaded_mainloop_new();
    pa_threaded_mainloop_set_name(loop_, "orv-cues");
    if (pa_threaded_mainloop_start(loop_) < 0) {
      pa_threaded_mainloop_free(loop_);
      loop_ = nullptr;
      if (onFailure_)
        onFailure_();
      return;
    }
  }
  pa_threaded_mainloop_lock(loop_);
  if (!connecting_ && !running_) {
    if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) {
      openStream(); // only the stream was lost
    } else {
      pulse::releaseContext(context_);
      context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Orvindle cues");
      pa_context_set_state_callback(context_, onContextState, this);
      connecting_ = true;
      // Only starts the connection; the rest happens in the state callbacks on the loop.
      if (pa_context_connect(context_, server_.empty() ? nullptr : server_.c_str(),
                             PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        failed();
    }
  }
  pa_threaded_mainloop_unlock(loop_);
}

void PulseCueOutput::play(const std::vector<float>& samples) {
  if (!loop_)
    return;
  std::vector<float> scaled(samples);
  for (float& s : scaled)
    s *= gain_;
  pa_threaded_mainloop_lock(loop_);
  if (stream_ && running_) {
    if (pa_operation* op = pa_stream_flush(stream_, nullptr, nullptr))
      pa_operation_unref(op);
    pa_stream_write(stream_, scaled.data(), scaled.size() * sizeof(float), nullptr, 0,
                    PA_SEEK_RELATIVE);
    // The server takes these in order: the cue is in the buffer when the stream runs again,
    // and it is corked once the last cue written has played out (with the buffer's latency).
    cork(false);
    const pa_usec_t due =
        pa_rtclock_now() + pa_bytes_to_usec(scaled.size() * sizeof(float), &kSpec) + kCorkAfter;
    if (corkTimer_)
      pa_context_rttime_restart(context_, corkTimer_, due);
    else
      corkTimer_ = pa_context_rttime_new(context_, due, onCorkDue, this);
  }
  pa_threaded_mainloop_unlock(loop_);
}

void PulseCueOutput::stop() {
  if (!loop_)
    return;
  pa_threaded_mainloop_lock(loop_);
  if (stream_ && running_) {
    if (pa_operation* op = pa_stream_flush(stream_, nullptr, nullptr))
      pa_operation_unref(op);
    cork(true);
  }
  pa_threaded_mainloop_unlock(loop_);
}

void PulseCueOutput::cork(bool corked) {
  if (pa_operation* op = pa_stream_cork(stream_, corked ? 1 : 0, nullptr, nullptr))
    pa_operation_unref(op);
}

void PulseCueOutput::onCorkDue(pa_mainloop_api*, pa_time_event*, const struct timeval*,
                               void* self) {
  auto* output = static_cast<PulseCueOutput*>(self);
  if (output->stream_ && output->running_)
    output->cork(true);
}

void PulseCueOutput::dropCorkTimer() {
  if (corkTimer_)
    pa_threaded_mainloop_get_api(loop_)->time_free(corkTimer_);
  corkTimer_ = nullptr;
}

void PulseCueOutput::onContextState(pa_context* context, void* self) {
  auto* output = static_cast<PulseCueOutput*>(self);
  switch (pa_context_get_state(context)) {
  case PA_CONTEXT_READY:
    output->openStream();
    break;
  case PA_CONTEXT_FAILED:
  case PA_CONTEXT_TERMINATED:
    output->failed(); // before the stream goes, which would clear the attempt
    output->dropStream();
    break;
  default:
    break;
  }
}

void PulseCueOutput::openStream() {
  dropStream();
  connecting_ = true;
  stream_ = pa_stream_new(context_, "Dictation cues", &kSpec, nullptr);
  if (!stream_)
    return failed();
  pa_stream_set_state_callback(stream_, onStreamState, this);
  // A short buffer keeps a flushed cue from lingering and a new one from waiting.
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  attr.tlength = uint32_t(pa_usec_to_bytes(30 * PA_USEC_PER_MSEC, &kSpec));
  attr.prebuf = 0; // plays from the first sample written
  attr.minreq = uint32_t(-1);
  attr.fragsize = uint32_t(-1);
  // Corked until the first cue: a stream that runs with nothing to play keeps the server and
  // the sound card awake.
  if (pa_stream_connect_playback(
          stream_, nullptr, &attr,
          pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED), nullptr,
          nullptr) < 0)
    failed();
}

void PulseCueOutput::onStreamState(pa_stream* stream, void* self) {
  auto* output = static_cast<PulseCueOutput*>(self);
  pa_stream_state_t state = pa_stream_get_state(stream);
  if (state == PA_STREAM_READY) {
    output->connecting_ = false;
    output->running_ = true;
  } else if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) {
    output->failed(); // a lost stream is rebuilt by the next start
  }
}

void PulseCueOutput::dropStream() {
  running_ = false;
  dropCorkTimer();
  if (!stream_)
    return;
  pa_stream_set_state_callback(stream_, nullptr, nullptr);
  pa_stream_disconnect(stream_);
  pa_stream_unref(stream_);
  stream_ = nullptr;
}

void PulseCueOutput::failed() {
  const bool attempting = connecting_; // a failed attempt is told once
  connecting_ = false;
  running_ = false;
  if (attempting && onFailure_)
    onFailure_();
}

} // namespace orv
