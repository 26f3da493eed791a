#pragma once

#include <functional>
#include <string>

namespace orv {

class SettingsStore;

// The meeting detection and recording coordinator, as far as the application delegate uses it:
// its three callbacks, start and stop, and the notch messages of meeting refusals. Detection of
// calls and the prompt panel are not part of this build, so a started coordinator only waits.
class GoogleMeetRecordingCoordinator {
public:
  static GoogleMeetRecordingCoordinator& shared();

  std::function<bool()> onStart = [] { return false; }; // true when a recording started
  std::function<void()> onStop = [] {};
  std::function<bool()> isDictationBusy = [] { return false; };

  void start(SettingsStore& settings);
  // Cancels detection and hides the prompt; safe when never started.
  void stop();
  bool isRunning() const { return running_; }

  // A message under the notch: no action, up for 12 s. Logged until the notch exists.
  void showMessage(const std::string& title, const std::string& detail);
  // A stop request while nothing records: nothing to end.
  void stopAbandoned() {}
  const std::string& lastMessageTitle() const { return lastTitle_; }

private:
  bool running_ = false;
  std::string lastTitle_;
};

} // namespace orv
