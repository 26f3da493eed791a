/*
 * Holds one coding-agent job as a plain value that can be compared and turned into JSON and back.
 */
#pragma once

#include "base/Clock.h"
#include "base/StrictJson.h"
#include "common/MeetingAgentJobStatus.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One coding-agent job that the agent launcher runs for a review card.
struct MeetingAgentJob {
  std::string id;
  std::string cardID;
  std::string repoPath;
  std::optional<std::string> branch;
  std::optional<std::string> worktreePath;
  // A job counts as queued until another status is set.
  MeetingAgentJobStatus status = MeetingAgentJobStatus::queued;
  std::vector<std::string> progress;
  std::optional<std::string> resultSummary;
  std::optional<std::string> commit;
  std::vector<std::string> blockers;
  // Both times stay empty until they are set, so a job can exist before it starts or ends.
  std::optional<WallTime> startedAt;
  std::optional<WallTime> finishedAt;

  static constexpr std::string_view jsonTypeName = "MeetingAgentJob";
  static MeetingAgentJob decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  // Compares every field, so one more progress entry makes two copies unequal.
  bool operator==(const MeetingAgentJob&) const = default;
};

} // namespace orv
