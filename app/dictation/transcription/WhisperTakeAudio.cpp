/*
 * Stores a take's bytes behind one mutex and refuses what would pass the cap; append reports the
 * first refusal once, until reset clears the mark.
 */
#include "app/dictation/transcription/WhisperTakeAudio.h"

namespace orv {

bool WhisperTakeAudio::append(std::string_view chunk) {
  if (chunk.empty())
    return false;
  std::lock_guard guard(lock_);
  // With a cap of 10 and 8 bytes held, a chunk of 2 fits and one of 3 is dropped whole.
  if (int64_t(bytes_.size()) + int64_t(chunk.size()) > capBytes_) {
    bool first = !overflowed_;
    overflowed_ = true;
    return first;
  }
  bytes_.insert(bytes_.end(), chunk.begin(), chunk.end());
  return false;
}

bool WhisperTakeAudio::overflowed() const {
  std::lock_guard guard(lock_);
  return overflowed_;
}

std::vector<uint8_t> WhisperTakeAudio::bytes() const {
  std::lock_guard guard(lock_);
  return bytes_;
}

int64_t WhisperTakeAudio::byteCount() const {
  std::lock_guard guard(lock_);
  return int64_t(bytes_.size());
}

void WhisperTakeAudio::reset() {
  std::lock_guard guard(lock_);
  bytes_.clear();
  overflowed_ = false;
}

} // namespace orv
