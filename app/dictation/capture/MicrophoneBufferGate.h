#pragma once

#include <mutex>

namespace orv {

// Whether converted microphone buffers travel on to the live recogniser. Shared by the
// recorder (reads it for every buffer on the capture thread) and the speech service (sets it).
class MicrophoneBufferGate {
public:
  bool open() const {
    std::lock_guard guard(lock);
    return open_;
  }
  void setOpen(bool value) {
    std::lock_guard guard(lock);
    open_ = value;
  }

private:
  mutable std::mutex lock;
  bool open_ = false;
};

} // namespace orv
