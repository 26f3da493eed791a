/*
 * Declares the finalise reply, which gives the title and summary as values but topics and insights
 * as changes to be applied.
 */
#pragma once

#include "base/StrictJson.h"
#include "common/MeetingInsightOp.h"
#include "common/MeetingTopicOp.h"

#include <string>
#include <vector>

namespace orv {

// The reply of the "finalise" meeting call.
struct MeetingFinaliseResponse {
  std::string title;
  std::vector<std::string> summary;
  // These are operations in list order, not the resulting topics.
  std::vector<MeetingTopicOp> topicOps;
  std::vector<MeetingInsightOp> insightOps;

  static constexpr std::string_view jsonTypeName = "MeetingFinaliseResponse";
  static MeetingFinaliseResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingFinaliseResponse&) const = default;
};

} // namespace orv
