#pragma once

#include "base/Clock.h"
#include "base/StrictJson.h"
#include "common/MeetingAgentJob.h"
#include "common/MeetingCalendarContext.h"
#include "common/MeetingInsight.h"
#include "common/MeetingReviewCard.h"
#include "common/MeetingSessionPhase.h"
#include "common/MeetingSpeaker.h"
#include "common/MeetingTopic.h"
#include "common/MeetingTranscriptSegment.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The persisted state of one meeting session (its snapshot file). Strict: every key but
// the optional ones must be there; the nested records keep their own defaults.
struct MeetingSessionSnapshot {
  std::string sessionID;
  WallTime startedAt;
  MeetingSessionPhase phase = MeetingSessionPhase::preparing;
  std::optional<std::string> title;
  std::optional<MeetingCalendarContext> calendar;
  std::vector<MeetingSpeaker> speakers;
  std::vector<MeetingTranscriptSegment> segments;
  std::vector<MeetingTopic> topics;
  int64_t topicRevision = 0;
  std::vector<MeetingInsight> insights;
  int64_t insightRevision = 0;
  int64_t transcriptWatermarkMs = 0;
  std::vector<MeetingReviewCard> reviewCards;
  std::vector<MeetingAgentJob> jobs;
  std::optional<std::string> noteID;
  bool managedByPanel = false;

  static constexpr std::string_view jsonTypeName = "MeetingSessionSnapshot";
  static MeetingSessionSnapshot decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingSessionSnapshot&) const = default;
};

} // namespace orv
