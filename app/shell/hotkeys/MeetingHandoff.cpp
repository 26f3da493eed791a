/*
 * Answers meeting start and stop requests, whether called directly or posted as notifications. A
 * start goes through checks in a fixed order and the first match decides: silence during a capture
 * or a pending operation, otherwise one message. A stop reaches stopAbandoned only when nothing is
 * captured or pending.
 */
#include "app/shell/hotkeys/MeetingHandoff.h"

#include "base/NotificationCenter.h"

namespace orv {

MeetingHandoff::MeetingHandoff(Environment env)
    : env_(std::move(env)), self_(std::make_shared<MeetingHandoff*>(this)) {}

MeetingHandoff::~MeetingHandoff() {
  removeObservers();
}

void MeetingHandoff::observeMeetingNotifications(NotificationCenter& center) {
  center_ = &center;
  // The callbacks hold a weak pointer, so a notification that arrives after destruction finds
  // lock() empty instead of using a dangling this.
  std::weak_ptr<MeetingHandoff*> weak = self_;
  meetingObservers_.push_back(center.addObserver("startMeeting", [weak](const Notification&) {
    if (auto self = weak.lock())
      (*self)->startMeetingRecording();
  }));
  meetingObservers_.push_back(center.addObserver("stopMeeting", [weak](const Notification&) {
    if (auto self = weak.lock())
      (*self)->stopMeetingRecording();
  }));
}

// The destructor runs this too, so the centre must outlive the handoff unless the observers were
// removed earlier. Clearing the tokens makes a repeated call do nothing.
void MeetingHandoff::removeObservers() {
  if (center_)
    for (auto token : meetingObservers_)
      center_->removeObserver(token);
  meetingObservers_.clear();
}

bool MeetingHandoff::startMeetingRecording() {
  if (env_.isMeetingCapturing())
    return false;
  if (meetingOperationInProgress)
    return false;
  if (env_.isRecorderRecording()) {
    env_.showMessage("Finish your voice note first",
                     "Stop dictation, then choose Recording \u2192 Record Meeting.");
    return false;
  }
  if (env_.hasSessionToken()) {
    env_.showMessage("Meeting recording is not available",
                     "Meeting transcripts are made on this Mac, which needs macOS 26 on Apple "
                     "silicon.");
  } else {
    env_.showMessage("Meeting recording needs setup",
                     "Sign in and check Recording \u2192 Google Meet Setup before recording.");
  }
  return false;
}

void MeetingHandoff::stopMeetingRecording() {
  const bool capturing = env_.isMeetingCapturing();
  if (capturing && !meetingOperationInProgress) {
    // The finish path arrives with the meeting capture itself; nothing captures before then.
    return;
  }
  if (!capturing && !meetingOperationInProgress && env_.stopAbandoned)
    env_.stopAbandoned();
}

} // namespace orv
