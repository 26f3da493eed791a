#pragma once

namespace orv {

// A running capture of one source. Buffers reach the handler given at its start on the
// capture's own thread; stop() returns once no handler call is running and none will follow.
class AudioCapture {
public:
  virtual ~AudioCapture() = default;
  virtual void stop() = 0;
};

} // namespace orv
