#pragma once

#include "base/StrictJson.h"
#include "common/MeetingWireInsight.h"

#include <optional>
#include <string>

namespace orv {

// One change to the insight list: an upsert carries the insight, a withdraw its id.
struct MeetingInsightOp {
  enum class OpType { upsert, withdraw };

  OpType type = OpType::upsert;
  std::optional<MeetingWireInsight> insight;
  std::optional<std::string> insightID;
  std::optional<std::string> reason; // carried, not used

  static constexpr std::string_view jsonTypeName = "MeetingInsightOp";
  static MeetingInsightOp decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingInsightOp&) const = default;
};

template <> struct EnumCases<MeetingInsightOp::OpType> {
  static constexpr std::string_view typeName = "OpType";
  static constexpr std::array cases{
      std::pair{MeetingInsightOp::OpType::upsert, std::string_view("upsert")},
      std::pair{MeetingInsightOp::OpType::withdraw, std::string_view("withdraw")},
  };
};

} // namespace orv
