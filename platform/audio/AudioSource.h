#pragma once

#include "platform/audio/AudioFormat.h"

#include <cstdint>
#include <string>

namespace orv {

// One capture source of the sound server, as it describes itself.
struct AudioSource {
  uint32_t index = 0;          // the server's index of the source
  std::string name;            // persistent name ("alsa_input.usb-..."); what a choice is stored as
  std::string description;     // human-readable name; may be empty
  AudioFormat format;          // the source's own rate and channel count
  bool isMonitor = false;      // the monitor of an output device (plays back system audio)
  std::string bus;             // "device.bus" ("usb", "bluetooth", "pci"...), may be empty
  std::string formFactor;      // "device.form_factor" ("internal", "headset"...), may be empty
  bool echoCancelling = false; // an echo-cancelling filter source of the server

  bool operator==(const AudioSource&) const = default;
};

} // namespace orv
