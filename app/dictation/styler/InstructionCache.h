#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace orv::OnDeviceStyler {

// One instruction text kept for the process: the take controller fills it ahead of a take whose
// instructions it already knows, so that they need not be built again.
class InstructionCache {
public:
  std::optional<std::string> read() const; // nothing when empty
  void write(std::string instructions);

private:
  mutable std::mutex mutex_;
  std::optional<std::string> instructions_;
};

// The process-wide slot.
InstructionCache& instructionCache();

} // namespace orv::OnDeviceStyler
