#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// One item of the row under a meeting message: a flexible space that pushes the buttons to the
// trailing edge, or a bordered button with its keyboard shortcut.
struct MeetingMessageButton {
  enum class Kind { flexibleSpace, button };
  enum class Shortcut { none, cancel, defaultAction }; // Escape, Return
  Kind kind = Kind::flexibleSpace;
  std::string label; // taken verbatim
  Shortcut shortcut = Shortcut::none;
  bool tintedAccent = false;
  std::function<void()> action;

  // The item bound to `shortcut`, or none.
  static const MeetingMessageButton* forShortcut(const std::vector<MeetingMessageButton>& items,
                                                 Shortcut shortcut);
};

// A flexible space, "Dismiss" (Escape) and, only with an action title, the action button
// (Return, tinted with the accent colour).
std::vector<MeetingMessageButton> messageButtons(std::function<void()> onDismiss,
                                                 std::function<void()> onAction,
                                                 const std::optional<std::string>& actionTitle);

} // namespace orv
