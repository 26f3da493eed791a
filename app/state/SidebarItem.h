/*
 * Lists the main window's sections and declares their conversion to and from text.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace orv {

// The main window's sections; identified by their raw value.
enum class SidebarItem {
  dictation,
  connectedApps,
  notes,
  meetingNotes,
  actions,
  insights,
  voiceAI,
  settings
};

// sidebarItemFromRaw() searches this list alone: a new section must be added here too, or its text
// will not parse back.
inline constexpr std::array<SidebarItem, 8> allSidebarItems{
    SidebarItem::dictation,    SidebarItem::connectedApps, SidebarItem::notes,
    SidebarItem::meetingNotes, SidebarItem::actions,       SidebarItem::insights,
    SidebarItem::voiceAI,      SidebarItem::settings};

std::string_view rawValue(SidebarItem item);
std::optional<SidebarItem> sidebarItemFromRaw(std::string_view raw);

} // namespace orv
