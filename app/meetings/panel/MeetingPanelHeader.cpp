/*
 * Maps the live model, the backend status and the session phase to the panel header's texts and to
 * the kind of content below them. Nothing is cached, so each answer reflects the model at the
 * moment of the call.
 */
#include "app/meetings/panel/MeetingPanelHeader.h"

#include "app/meetings/MeetingLiveModel.h"
#include "common/MeetingTimestamp.h"

namespace orv {

std::string MeetingPanelHeader::title(const MeetingLiveModel& model) {
  if (const auto& title = model.title.get())
    return *title;
  if (const auto& calendar = model.calendar.get())
    return calendar->title;
  return "Meeting";
}

std::string MeetingPanelHeader::runningTime(const MeetingLiveModel& model, WallTime now) {
  return formatMeetingTimestamp(model.elapsedMs(now));
}

std::string MeetingPanelHeader::badgeText(MeetingBackendStatus status) {
  switch (status) {
  case MeetingBackendStatus::live:
    return "Live";
  case MeetingBackendStatus::delayed:
    return "Catching up";
  case MeetingBackendStatus::offline:
    return "Offline";
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // when a new status has no case.
  return "Live";
}

MeetingPanelHeader::Content MeetingPanelHeader::content(MeetingSessionPhase phase) {
  switch (phase) {
  // Preparing already gets the tabs, although showsStop waits for recording.
  case MeetingSessionPhase::preparing:
  case MeetingSessionPhase::recording:
    return Content::tabs;
  case MeetingSessionPhase::finalising:
    return Content::analysing;
  case MeetingSessionPhase::awaitingReview:
  case MeetingSessionPhase::running:
  case MeetingSessionPhase::completed:
    return Content::review;
  case MeetingSessionPhase::interrupted:
  case MeetingSessionPhase::failed:
    return Content::stoppedCard;
  }
  return Content::tabs;
}

} // namespace orv
