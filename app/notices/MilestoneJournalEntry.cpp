/*
 * Reads and writes a per-user list of reached milestones as JSON bytes in the settings. Recording
 * loads the whole list, changes or appends one entry and stores the list again; the query loads it
 * too, and nothing is cached in between. Both first look up the current user and stop without one.
 */
#include "app/notices/MilestoneJournalEntry.h"

#include "base/SettingsStore.h"

#include <algorithm>

namespace orv {
namespace {

// A moment at Unix second 978307260 is stored as 60.
constexpr double referenceDateOffset = 978307200; // 2001-01-01 in Unix seconds

std::string journalKey(int64_t userId) {
  return "milestoneJournal_" + std::to_string(userId);
}

} // namespace

// The names must match those in encode, or journals already stored no longer read back.
MilestoneJournalEntry MilestoneJournalEntry::decode(const JsonReader& r) {
  MilestoneJournalEntry e;
  e.milestoneSeconds = r.required<int64_t>("milestoneSeconds");
  e.firstAchievedAt = r.required<double>("firstAchievedAt");
  e.count = r.required<int64_t>("count");
  return e;
}

void MilestoneJournalEntry::encode(JsonWriter& w) const {
  w.put("milestoneSeconds", milestoneSeconds);
  w.put("firstAchievedAt", firstAchievedAt);
  w.put("count", count);
}

std::optional<int64_t> milestoneJournalUserId(const SettingsStore& settings) {
  return settings.integer("currentUserId");
}

std::vector<MilestoneJournalEntry> loadMilestoneJournal(const SettingsStore& settings,
                                                        int64_t userId) {
  auto stored = settings.bytes(journalKey(userId));
  if (!stored)
    return {};
  // The view borrows the bytes of stored, which has to outlive the decoding.
  auto decoded = decodeJson<std::vector<MilestoneJournalEntry>>(
      std::string_view(reinterpret_cast<const char*>(stored->data.data()), stored->data.size()));
  return decoded ? std::move(*decoded) : std::vector<MilestoneJournalEntry>{};
}

void saveMilestoneJournal(SettingsStore& settings, int64_t userId,
                          const std::vector<MilestoneJournalEntry>& entries) {
  auto encoded = encodeJson(entries);
  if (!encoded)
    return; // the stored journal stays as it was
  const std::string& text = *encoded.text;
  settings.set(journalKey(userId),
               SettingsStore::Bytes{std::vector<uint8_t>(text.begin(), text.end())});
}

void recordMilestone(SettingsStore& settings, RecordingMilestone milestone, WallTime when) {
  const auto userId = milestoneJournalUserId(settings);
  if (!userId)
    return;
  auto journal = loadMilestoneJournal(settings, *userId);
  const int64_t secondsOf = Milestones::seconds(milestone);
  // Milestones are matched by their length in seconds. A third reach of the same one leaves
  // firstAchievedAt alone and only raises the count to 3.
  auto found = std::find_if(journal.begin(), journal.end(),
                            [&](const auto& e) { return e.milestoneSeconds == secondsOf; });
  if (found != journal.end()) {
    ++found->count;
  } else {
    const double unix = std::chrono::duration<double>(when.time_since_epoch()).count();
    journal.push_back({secondsOf, unix - referenceDateOffset, 1});
  }
  saveMilestoneJournal(settings, *userId, journal);
}

bool hasAchievedMilestone(const SettingsStore& settings, RecordingMilestone milestone) {
  const auto userId = milestoneJournalUserId(settings);
  // Without a user nothing counts as achieved, the same answer as from an empty journal.
  if (!userId)
    return false;
  const auto journal = loadMilestoneJournal(settings, *userId);
  return std::any_of(journal.begin(), journal.end(), [&](const auto& e) {
    return e.milestoneSeconds == Milestones::seconds(milestone);
  });
}

} // namespace orv
