#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

namespace orv {

// The take's audio for the final pass: signed 16-bit mono samples at 24 kHz in capture order,
// capped at `capBytes`. Filled from the audio path, read by the final pass; every access holds
// the lock.
class WhisperTakeAudio {
public:
  explicit WhisperTakeAudio(int64_t capBytes) : capBytes_(capBytes) {}

  // Appends a chunk; true only for the first chunk that does not fit under the cap. A chunk
  // that does not fit is dropped, and the take stays overflowed.
  bool append(std::string_view chunk);
  bool overflowed() const;
  std::vector<uint8_t> bytes() const; // a copy
  int64_t byteCount() const;
  // Drops the bytes and the overflow mark (a cancelled take).
  void reset();
  int64_t capBytes() const { return capBytes_; }

private:
  mutable std::mutex lock_;
  std::vector<uint8_t> bytes_;
  bool overflowed_ = false;
  const int64_t capBytes_;
};

} // namespace orv
