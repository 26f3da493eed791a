/*
 * Converts the tabs to their stored strings and back; the reverse lookup goes through rawValue, so
 * the two directions cannot drift apart.
 */
#include "app/meetings/panel/MeetingPanelViewTab.h"

namespace orv {

std::string_view rawValue(MeetingPanelViewTab tab) {
  switch (tab) {
  case MeetingPanelViewTab::topics:
    return "Topics";
  case MeetingPanelViewTab::transcript:
    return "Transcript";
  case MeetingPanelViewTab::actions:
    return "Actions";
  case MeetingPanelViewTab::people:
    return "People";
  }
  return "Topics";
}

std::optional<MeetingPanelViewTab> meetingPanelViewTab(std::string_view raw) {
  // Searches the tab array, so a tab left out of it could be stored but would come back as Topics.
  for (auto tab : meetingPanelViewTabs)
    if (rawValue(tab) == raw)
      return tab;
  return std::nullopt;
}

MeetingPanelViewTab storedMeetingPanelViewTab(const std::optional<std::string>& stored) {
  if (!stored)
    return MeetingPanelViewTab::topics;
  return meetingPanelViewTab(*stored).value_or(MeetingPanelViewTab::topics);
}

} // namespace orv
