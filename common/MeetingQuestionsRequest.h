/*
 * Declares the data sent to ask for review questions: topics, insights and project names, without
 * any transcript segments.
 */
#pragma once

#include "base/StrictJson.h"
#include "common/MeetingWireInsight.h"
#include "common/MeetingWireTopic.h"

#include <string>
#include <vector>

namespace orv {

// The body of the "questions" meeting call.
struct MeetingQuestionsRequest {
  std::string sessionID;
  std::vector<MeetingWireTopic> topics;
  std::vector<MeetingWireInsight> insights;
  // Plain names, with no paths or aliases such as a MeetingRepoCandidate carries.
  std::vector<std::string> knownProjects;

  static constexpr std::string_view jsonTypeName = "MeetingQuestionsRequest";
  static MeetingQuestionsRequest decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingQuestionsRequest&) const = default;
};

} // namespace orv
