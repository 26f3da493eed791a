#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class NotificationCenter;

// The application's answers to meeting start and stop requests ("startMeeting"/"stopMeeting",
// the menu, the meeting coordinator's callbacks). Main thread only.
class MeetingHandoff {
public:
  struct Environment {
    std::function<bool()> isMeetingCapturing;  // the capture service records
    std::function<bool()> isRecorderRecording; // the dictation recorder records
    std::function<bool()> hasSessionToken;     // stored token, or one moved from the old store
    // A notch message of the meeting coordinator (no action title: up for 12 s).
    std::function<void(const std::string& title, const std::string& detail)> showMessage;
    std::function<void()> stopAbandoned; // the coordinator's stop with nothing captured
  };

  explicit MeetingHandoff(Environment env);
  ~MeetingHandoff();
  MeetingHandoff(const MeetingHandoff&) = delete;
  MeetingHandoff& operator=(const MeetingHandoff&) = delete;

  void observeMeetingNotifications(NotificationCenter& center);
  void removeObservers();

  // Answers true when a recording started; this build always refuses.
  bool startMeetingRecording();
  void stopMeetingRecording();

  bool meetingOperationInProgress = false;

private:
  Environment env_;
  NotificationCenter* center_ = nullptr;
  std::vector<uint64_t> meetingObservers_;
  std::shared_ptr<MeetingHandoff*> self_;
};

} // namespace orv
