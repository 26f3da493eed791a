/*
 * Holds one optional text behind a mutex; a write replaces the previous text, and read returns a
 * copy that later writes cannot change.
 */
#include "app/dictation/styler/InstructionCache.h"

namespace orv::OnDeviceStyler {

std::optional<std::string> InstructionCache::read() const {
  std::lock_guard lock(mutex_);
  return instructions_;
}

void InstructionCache::write(std::string instructions) {
  std::lock_guard lock(mutex_);
  instructions_ = std::move(instructions);
}

InstructionCache& instructionCache() {
  // Built on the first call, which C++ makes thread-safe.
  static InstructionCache shared;
  return shared;
}

} // namespace orv::OnDeviceStyler
