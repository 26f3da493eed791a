/*
 * Maps each nudge kind to its stored name and back through one table, whose order must match the
 * enum because both directions use the position.
 */
#include "app/notices/PillNudgeKind.h"

#include <array>

namespace orv {
namespace {

constexpr std::array<std::string_view, 12> pillNudgeKindNames = {
    "holdFn",        "micMissing", "clipboardFallback", "tryDoubleTap",
    "openAtLogin",   "weekOff",    "lastNudge",         "wordMilestone",
    "weeklySummary", "newMic",     "silentTakes",       "morningReminder"};

} // namespace

std::string_view rawValue(PillNudgeKind kind) {
  return pillNudgeKindNames[size_t(kind)];
}

// A name not in the table gives none.
std::optional<PillNudgeKind> pillNudgeKind(std::string_view raw) {
  for (size_t i = 0; i < pillNudgeKindNames.size(); ++i)
    if (pillNudgeKindNames[i] == raw)
      return PillNudgeKind(i);
  return std::nullopt;
}

} // namespace orv
