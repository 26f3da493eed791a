#pragma once

namespace orv {

// A running system-audio source of the meeting capture, as the service holds it.
class MeetingSystemAudioTapping {
public:
  virtual ~MeetingSystemAudioTapping() = default;
  // Returns once no buffer is being delivered and none will follow. Stopping twice is harmless.
  virtual void stop() = 0;
};

} // namespace orv
