#include "app/shell/GoogleMeetRecordingCoordinator.h"

#include "base/Log.h"
#include "base/SettingsStore.h"

namespace orv {

GoogleMeetRecordingCoordinator& GoogleMeetRecordingCoordinator::shared() {
  static GoogleMeetRecordingCoordinator coordinator;
  return coordinator;
}

void GoogleMeetRecordingCoordinator::start(SettingsStore& settings) {
  settings.registerDefaults({{"meetAutoRecordEnabled", false}});
  running_ = true;
}

void GoogleMeetRecordingCoordinator::stop() {
  running_ = false;
}

void GoogleMeetRecordingCoordinator::showMessage(const std::string& title,
                                                 const std::string& detail) {
  lastTitle_ = title;
  Log::line("MeetingPrompt", title + " \u2014 " + detail);
}

} // namespace orv
