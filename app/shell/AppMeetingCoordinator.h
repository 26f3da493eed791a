#pragma once

#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"
#include "app/meetings/detection/MicActivityMonitor.h"
#include "app/meetings/prompt/MeetingPromptPanel.h"
#include "app/shell/AppMeetingPrompt.h"

#include <functional>
#include <memory>

namespace orv {

// The application's meeting recording coordinator with what it is made with: its own detector
// client, the microphone monitor over the sound server, and the notch prompt, which the
// desktop's views attach once the GUI runs (logged until then). Main thread only.
class AppMeetingCoordinator {
public:
  using SetupAlert = GoogleMeetRecordingCoordinator::SetupAlert;
  struct Views {
    Screens* screens = nullptr;
    MeetingPromptPanel::WindowFactory makeWindow;
    // Shows the setup alert modally; tells whether it ended with the enable button.
    std::function<void(const SetupAlert&, std::function<void(bool)>)> showSetupAlert;
    std::function<void(std::int64_t)> openNote;
  };

  static AppMeetingCoordinator& shared();
  // Attaches the notch prompt and the alert of the desktop's views; empty views detach them.
  void configure(Views views);

  GoogleMeetRecordingCoordinator& coordinator() { return *coordinator_; }
  AppMeetingPrompt& prompt() { return prompt_; }

  // What this machine offers meeting recording: an input, the default output's monitor, an
  // installed speech model.
  static GoogleMeetRecordingCoordinator::SetupChecks machineChecks();
  // Meeting transcripts can be made: system audio and a speech model.
  static bool canMakeTranscripts();

private:
  AppMeetingCoordinator();

  GoogleMeetDetectionClient detector_;
  MicActivityMonitor microphone_;
  AppMeetingPrompt prompt_;
  Views views_;
  std::unique_ptr<GoogleMeetRecordingCoordinator> coordinator_;
};

} // namespace orv
