#pragma once

#include "common/MeetingTopic.h"
#include "common/MeetingTranscriptSegment.h"

#include <QColor>

#include <set>
#include <string>
#include <vector>

namespace orv {

class MeetingLiveModel;

// What the topics tab shows, derived afresh from the live model on every draw, and the one
// piece of state the tab keeps: which cards are expanded.
class MeetingTopicsSectionModel {
public:
  static constexpr std::size_t maxSummaryLines = 3;
  static constexpr std::size_t maxEpisodeChips = 4;
  static constexpr std::size_t excerptLength = 3;

  struct ExcerptLine {
    MeetingTranscriptSegment segment;
    std::string speakerName;
    QColor speakerColor;
  };

  // Topics not merged into another, the most recently discussed first.
  static std::vector<MeetingTopic> shownTopics(const MeetingLiveModel& model);
  // Only the top card, and only while recording.
  static bool isLiveActive(const MeetingLiveModel& model, const std::vector<MeetingTopic>& shown,
                           const MeetingTopic& topic);
  static std::string lineCountText(const MeetingTopic& topic);
  // Actions and decisions of the topic that are not withdrawn.
  static std::string actionCountText(const MeetingLiveModel& model, const MeetingTopic& topic);
  // The start of the last episode; empty without episodes.
  static std::string lastPickedUpText(const MeetingTopic& topic);
  // The returns row: empty below two episodes, else "Came back", up to four ranges and "+n".
  static std::vector<std::string> returnChips(const MeetingTopic& topic);
  static std::vector<std::string> summaryLines(const MeetingTopic& topic);
  // The last three segments of the topic that the model still has, in stored order.
  static std::vector<ExcerptLine> excerpt(const MeetingLiveModel& model, const MeetingTopic& topic);
  // What "Jump to transcript" reveals: the last segment ID (absent: no button).
  static std::optional<std::string> jumpTarget(const MeetingTopic& topic);

  bool isExpanded(const std::string& topicID) const { return expanded_.contains(topicID); }
  void toggleExpand(const std::string& topicID);

private:
  std::set<std::string> expanded_; // kept for topics that leave the list
};

} // namespace orv
