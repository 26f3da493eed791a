#pragma once

#include "app/meetings/detection/MicRole.h"

#include <cstdint>
#include <string>

namespace orv {

// One application capturing from an input device right now.
struct MicCapture {
  std::int32_t pid = -1; // the process whose input runs; -1 when it could not be read
  std::string bundleID;  // the table's identifier, not necessarily the process's own
  MicRole role;

  bool operator==(const MicCapture&) const = default;
};

} // namespace orv
