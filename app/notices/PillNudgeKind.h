#pragma once

#include <optional>
#include <string_view>

namespace orv {

// The kind of a nudge; its raw value (the case name) keys the nudge's stored state.
enum class PillNudgeKind {
  holdFn,
  micMissing,
  clipboardFallback,
  tryDoubleTap,
  openAtLogin,
  weekOff,
  lastNudge,
  wordMilestone,
  weeklySummary,
  newMic,
  silentTakes,
  morningReminder
};

std::string_view rawValue(PillNudgeKind kind);
std::optional<PillNudgeKind> pillNudgeKind(std::string_view raw);

} // namespace orv
