#pragma once

#include <string>

namespace orv::OnDeviceStyler {

// One of the speaker's earlier takes: what was said and what was written.
struct StyleSample {
  std::string raw;
  std::string styled;

  bool operator==(const StyleSample&) const = default;
};

} // namespace orv::OnDeviceStyler
