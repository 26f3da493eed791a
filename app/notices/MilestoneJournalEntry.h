#pragma once

#include "app/notices/RecordingMilestone.h"
#include "base/Clock.h"
#include "base/StrictJson.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace orv {

class SettingsStore;

// One milestone a user reached: when first (seconds since 2001-01-01 UTC, as stored) and how
// often. The journal of a user is the data value "milestoneJournal_" + the user id, a JSON array
// of entries in the order first recorded.
struct MilestoneJournalEntry {
  int64_t milestoneSeconds = 0;
  double firstAchievedAt = 0;
  int64_t count = 1;

  static constexpr std::string_view jsonTypeName = "MilestoneJournalEntry";
  static MilestoneJournalEntry decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MilestoneJournalEntry&) const = default;
};

// The signed-in user's id ("currentUserId" as an integer), else none: no journal.
std::optional<int64_t> milestoneJournalUserId(const SettingsStore& settings);
// Missing or undecodable data reads as an empty journal.
std::vector<MilestoneJournalEntry> loadMilestoneJournal(const SettingsStore& settings,
                                                        int64_t userId);
void saveMilestoneJournal(SettingsStore& settings, int64_t userId,
                          const std::vector<MilestoneJournalEntry>& entries);
// Counts the milestone for the current user (nothing without one).
void recordMilestone(SettingsStore& settings, RecordingMilestone milestone, WallTime when);
bool hasAchievedMilestone(const SettingsStore& settings, RecordingMilestone milestone);

} // namespace orv
