/*
 * Builds the button row under a message as plain data and looks an item up by its shortcut.
 */
#include "app/meetings/prompt/MeetingMessageButton.h"

namespace orv {

const MeetingMessageButton*
MeetingMessageButton::forShortcut(const std::vector<MeetingMessageButton>& items,
                                  Shortcut shortcut) {
  // The result points into `items`, so it is valid only while that vector lives unchanged. The
  // kind check keeps the space from matching Shortcut::none.
  for (const auto& item : items)
    if (item.kind == Kind::button && item.shortcut == shortcut)
      return &item;
  return nullptr;
}

std::vector<MeetingMessageButton> messageButtons(std::function<void()> onDismiss,
                                                 std::function<void()> onAction,
                                                 const std::optional<std::string>& actionTitle) {
  using B = MeetingMessageButton;
  std::vector<B> items;
  // A default item is the flexible space; it goes first so the buttons end up trailing.
  items.push_back({});
  items.push_back({B::Kind::button, "Dismiss", B::Shortcut::cancel, false, std::move(onDismiss)});
  if (actionTitle)
    items.push_back(
        {B::Kind::button, *actionTitle, B::Shortcut::defaultAction, true, std::move(onAction)});
  return items;
}

} // namespace orv
