#pragma once

#include "base/StrictJson.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One change to the topic list that the backend asks the application to apply. Only `type` is
// required; an absent list and an empty one are different values.
struct MeetingTopicOp {
  enum class OpType { assignSegments, createTopic, updateTopic, mergeTopics, speakerHint };

  OpType type = OpType::assignSegments;
  std::optional<std::string> topicID;
  std::optional<std::vector<std::string>> segmentIDs;
  std::optional<std::string> title;
  std::optional<std::vector<std::string>> aliases;
  std::optional<std::vector<std::string>> summary;
  std::optional<std::string> projectHint;
  std::optional<std::vector<std::string>> mergedTopicIDs;
  std::optional<std::string> speakerID;
  std::optional<std::string> name;
  std::optional<std::string> evidenceSegmentID;

  static constexpr std::string_view jsonTypeName = "MeetingTopicOp";
  static MeetingTopicOp decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingTopicOp&) const = default;
};

// The only snake-case raw values of the meeting side.
template <> struct EnumCases<MeetingTopicOp::OpType> {
  static constexpr std::string_view typeName = "OpType";
  static constexpr std::array cases{
      std::pair{MeetingTopicOp::OpType::assignSegments, std::string_view("assign_segments")},
      std::pair{MeetingTopicOp::OpType::createTopic, std::string_view("create_topic")},
      std::pair{MeetingTopicOp::OpType::updateTopic, std::string_view("update_topic")},
      std::pair{MeetingTopicOp::OpType::mergeTopics, std::string_view("merge_topics")},
      std::pair{MeetingTopicOp::OpType::speakerHint, std::string_view("speaker_hint")},
  };
};

} // namespace orv
