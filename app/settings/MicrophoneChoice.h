#pragma once

#include "app/dictation/capture/AudioInputDeviceManager.h"

#include <optional>
#include <string>

namespace orv {

// The texts of the microphone row and its popover, from the shared device manager.
struct MicrophoneChoice {
  // The note under the row: the missing microphone first, else a Bluetooth input in use.
  static std::optional<std::string> note(const AudioInputDeviceManager& devices);
  // The System default entry: "System default (" + the default's name + ")", or
  // "System default" when the server reports no default input.
  static std::string systemDefaultText(const AudioInputDeviceManager& devices);
};

} // namespace orv
