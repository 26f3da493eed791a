/*
 * Builds the microphone row's texts from the device manager's state at the moment of the call and
 * keeps nothing between calls.
 */
#include "app/settings/MicrophoneChoice.h"

namespace orv {

std::optional<std::string> MicrophoneChoice::note(const AudioInputDeviceManager& devices) {
  if (devices.isSelectionMissing())
    return "That microphone is not connected right now, so recordings use the system default "
           "until it is back.";
  // Reached only when the selection isn't missing, so a Bluetooth device filling in for a missing
  // one never brings this note. No effective device gives no note.
  if (auto device = devices.effectiveDevice(); device && device->isBluetooth)
    return device->name +
           " is a Bluetooth input. Recording from it switches the headset to call quality, so "
           "music through it sounds thin while you dictate. Pick a built-in or wired microphone "
           "to keep music sounding right.";
  return std::nullopt;
}

std::string MicrophoneChoice::systemDefaultText(const AudioInputDeviceManager& devices) {
  if (const auto& device = devices.systemDefaultDevice())
    return "System default (" + device->name + ")";
  return "System default";
}

} // namespace orv
