/*
 * Carries the topic operations returned by an "analyse" call, together with the revision they
 * refer to.
 */
#pragma once

#include "base/StrictJson.h"
#include "common/MeetingTopicOp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The reply of the "analyse" meeting call.
struct MeetingAnalyseResponse {
  int64_t baseRevision = 0;
  // A vector, so the operations keep the order in which the reply lists them.
  std::vector<MeetingTopicOp> ops;

  static constexpr std::string_view jsonTypeName = "MeetingAnalyseResponse";
  static MeetingAnalyseResponse decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingAnalyseResponse&) const = default;
};

} // namespace orv
