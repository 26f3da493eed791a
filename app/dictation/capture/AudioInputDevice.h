#pragma once

#include <cstdint>
#include <string>

namespace orv {

// A microphone as the settings and the recorder see it. `uid` is the sound server's source
// name, stable across restarts; `id` is the server's index of the source.
struct AudioInputDevice {
  uint32_t id = 0;
  std::string uid;
  std::string name;
  bool isBluetooth = false;
  bool isBuiltIn = false;

  bool operator==(const AudioInputDevice&) const = default;
};

} // namespace orv
