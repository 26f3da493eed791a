#pragma once

#include <string>

namespace orv {

// The sound server's default output as far as callers tell headphones from speakers.
struct AudioOutputDevice {
  std::string name;           // persistent name ("alsa_output.pci-...")
  std::string bus;            // "device.bus" ("usb", "bluetooth", "pci"...), may be empty
  std::string activePortType; // "headphones", "headset", "speaker", ... ; empty when unknown

  bool operator==(const AudioOutputDevice&) const = default;
};

} // namespace orv
