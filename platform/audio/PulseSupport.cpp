/*
 * Turns PulseAudio's asynchronous calls into bounded waits, and tears down what was made on a
 * loop. The caller holds the loop's lock. A wait gives the lock up while it sleeps, so the loop's
 * thread can run callbacks, and these only signal the sleeper to test its condition again.
 * Connecting and waiting for an operation both rest on that one timed wait.
 */
#include "platform/audio/PulseSupport.h"

namespace orv::pulse {
namespace {

struct Deadline {
  pa_threaded_mainloop* loop;
  bool passed = false;
};

void deadlinePassed(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
  auto* d = static_cast<Deadline*>(userdata);
  d->passed = true;
  pa_threaded_mainloop_signal(d->loop, 0);
}

void contextStateChanged(pa_context*, void* userdata) {
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}

} // namespace

bool waitFor(pa_threaded_mainloop* loop, pa_context* context, const std::function<bool()>& done,
             double seconds) {
  if (done())
    return true;
  Deadline deadline{loop};
  pa_time_event* timer = pa_context_rttime_new(
      context, pa_rtclock_now() + pa_usec_t(seconds * PA_USEC_PER_SEC), deadlinePassed, &deadline);
  // A signal says only that something changed, so the condition is tested again after every
  // wake-up.
  while (!done() && !deadline.passed)
    pa_threaded_mainloop_wait(loop);
  // The event points at `deadline` on this stack frame, so it must be gone before the return.
  if (timer)
    pa_threaded_mainloop_get_api(loop)->time_free(timer);
  return done();
}

bool connectContext(pa_threaded_mainloop* loop, pa_context* context, const std::string& server,
                    double seconds) {
  pa_context_set_state_callback(context, contextStateChanged, loop);
  if (pa_context_connect(context, server.empty() ? nullptr : server.c_str(), PA_CONTEXT_NOAUTOSPAWN,
                         nullptr) < 0)
    return false;
  // The result is not needed: a failed connection ends the wait too, and the state read below
  // tells the cases apart.
  waitFor(
      loop, context,
      [&] {
        pa_context_state_t s = pa_context_get_state(context);
        return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
      },
      seconds);
  return pa_context_get_state(context) == PA_CONTEXT_READY;
}

bool waitForOperation(pa_threaded_mainloop* loop, pa_context* context, pa_operation* op,
                      double seconds) {
  if (!op)
    return false;
  pa_operation_set_state_callback(
      op, [](pa_operation*, void* l) { pa_threaded_mainloop_signal((pa_threaded_mainloop*)l, 0); },
      loop);
  bool finished = waitFor(
      loop, context, [&] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; }, seconds);
  if (!finished)
    pa_operation_cancel(op);
  // An operation cancelled here or by a lost connection is no longer running but not done either,
  // so it gives false.
  bool done = pa_operation_get_state(op) == PA_OPERATION_DONE;
  pa_operation_unref(op);
  return done;
}

void releaseContext(pa_context*& context) {
  if (!context)
    return;
  // Disconnecting changes the state, which would otherwise call back into an owner that is being
  // torn down.
  pa_context_set_state_callback(context, nullptr, nullptr);
  pa_context_set_subscribe_callback(context, nullptr, nullptr);
  pa_context_disconnect(context);
  pa_context_unref(context);
  context = nullptr;
}

void releaseLoop(pa_threaded_mainloop*& loop) {
  // Stopping joins the loop's thread, which needs the lock to leave its loop; holding it here
  // would deadlock.
  pa_threaded_mainloop_unlock(loop);
  pa_threaded_mainloop_stop(loop);
  pa_threaded_mainloop_free(loop);
  loop = nullptr;
}

void releaseStream(pa_stream*& stream) {
  if (!stream)
    return;
  pa_stream_set_read_callback(stream, nullptr, nullptr);
  pa_stream_set_write_callback(stream, nullptr, nullptr);
  pa_stream_set_state_callback(stream, nullptr, nullptr);
  pa_stream_disconnect(stream);
  pa_stream_unref(stream);
  stream = nullptr;
}

} // namespace orv::pulse
