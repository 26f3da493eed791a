#pragma once

#include <optional>

namespace orv {

// The notch meeting pill as the recording coordinator keeps it beside its detection state.
struct MeetingPillState {
  bool isStarting = false;               // a recording start was asked for and is under way
  bool isRecording = false;              // a meeting recording runs
  bool isProcessing = false;             // a finished recording is being processed
  std::optional<double> messageDeadline; // uptime until which a message stays up

  bool operator==(const MeetingPillState&) const = default;
};

} // namespace orv
