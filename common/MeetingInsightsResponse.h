/*
 * Declares the insights reply: a revision and a list of changes.
 */
#pragma once

#include "base/StrictJson.h"
#include "common/MeetingInsightOp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The reply of the "insights" meeting call.
struct MeetingInsightsResponse {
  // Names the revision the changes were made against, so compare it before applying ops.
  int64_t baseRevision = 0;
  std::vector<MeetingInsightOp> ops;

  static constexpr std::string_view jsonTypeName = "MeetingInsightsResponse";
  static MeetingInsightsResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingInsightsResponse&) const = default;
};

} // namespace orv
