/*
 * Maps each sidebar section to its fixed text and back. The way back compares against rawValue()
 * itself, so the two directions cannot drift apart.
 */
#include "app/state/SidebarItem.h"

namespace orv {

std::string_view rawValue(SidebarItem item) {
  switch (item) {
  case SidebarItem::dictation:
    return "dictation";
  case SidebarItem::connectedApps:
    return "connectedApps";
  case SidebarItem::notes:
    return "notes";
  case SidebarItem::meetingNotes:
    return "meetingNotes";
  case SidebarItem::actions:
    return "actions";
  case SidebarItem::insights:
    return "insights";
  case SidebarItem::voiceAI:
    return "voiceAI";
  case SidebarItem::settings:
    return "settings";
  }
  // Reached just for a value outside the enum, such as one cast from an integer.
  return "dictation";
}

std::optional<SidebarItem> sidebarItemFromRaw(std::string_view raw) {
  for (auto item : allSidebarItems)
    if (rawValue(item) == raw)
      return item;
  return std::nullopt;
}

} // namespace orv
