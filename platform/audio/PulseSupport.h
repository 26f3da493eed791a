#pragma once

// Helpers shared by the PulseAudio classes (internal to this folder).

#include <functional>
#include <pulse/pulseaudio.h>
#include <string>

namespace orv::pulse {

// Seconds any one connection or operation with the server may take.
constexpr double kOperationTimeout = 3.0;

// With `loop` locked: waits until `done` holds or `seconds` pass (timed with a time event of
// `context`). True when `done` held.
bool waitFor(pa_threaded_mainloop* loop, pa_context* context, const std::function<bool()>& done,
             double seconds);

// Connects `context` (not autospawning a server) and waits until it is ready or failed.
bool connectContext(pa_threaded_mainloop* loop, pa_context* context, const std::string& server,
                    double seconds);

// Waits for `op` to finish (cancelling it on time-out) and releases it.
bool waitForOperation(pa_threaded_mainloop* loop, pa_context* context, pa_operation* op,
                      double seconds);

// With the loop locked: detaches every callback from `context`, disconnects and releases it,
// and sets it to null. Nothing when it is already null.
void releaseContext(pa_context*& context);

// With the loop locked: detaches every callback from `stream`, disconnects and releases it, and
// sets it to null. Nothing when it is already null.
void releaseStream(pa_stream*& stream);

// With `loop` locked: unlocks, stops and frees it, and sets it to null.
void releaseLoop(pa_threaded_mainloop*& loop);

} // namespace orv::pulse
