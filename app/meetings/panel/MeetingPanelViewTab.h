#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace orv {

// The live panel's tabs, in bar order; each one's raw value is also its title and what the
// panel stores under "MeetingPanelView.selectedTab".
enum class MeetingPanelViewTab { topics, transcript, actions, people };

inline constexpr std::array<MeetingPanelViewTab, 4> meetingPanelViewTabs{
    MeetingPanelViewTab::topics, MeetingPanelViewTab::transcript, MeetingPanelViewTab::actions,
    MeetingPanelViewTab::people};

inline constexpr const char* meetingPanelSelectedTabKey = "MeetingPanelView.selectedTab";

std::string_view rawValue(MeetingPanelViewTab tab);
// The tab with exactly this raw value (case-sensitive), else none.
std::optional<MeetingPanelViewTab> meetingPanelViewTab(std::string_view raw);
// A stored choice: anything but one of the four raw values (or nothing) counts as Topics.
MeetingPanelViewTab storedMeetingPanelViewTab(const std::optional<std::string>& stored);

} // namespace orv
