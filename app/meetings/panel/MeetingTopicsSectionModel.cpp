/*
 * Derives a topic card's contents from the live model: which topics appear, their counts, return
 * chips, summary lines and transcript excerpt. The order of segments and episodes within a topic
 * carries meaning, since the last entry is taken as the latest without comparing times. The state
 * changed here is the set of expanded topic IDs, while the other functions work out their answers
 * afresh from their arguments.
 */
#include "app/meetings/panel/MeetingTopicsSectionModel.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/MeetingSpeakerColor.h"
#include "app/meetings/MeetingWirePayload.h"
#include "common/MeetingTimestamp.h"

#include <algorithm>

namespace orv {
namespace {

// Zero takes the plural, as in "0 lines".
std::string topicsCounted(std::size_t n, const char* one, const char* many) {
  return n == 1 ? std::string("1 ") + one : std::to_string(n) + " " + many;
}

} // namespace

std::vector<MeetingTopic> MeetingTopicsSectionModel::shownTopics(const MeetingLiveModel& model) {
  auto topics = model.activeTopics();
  // Topics that carry a canonicalID are dropped; the rest keep the model's order, which matters
  // because isLiveActive looks at the front of the list it is given.
  std::erase_if(topics, [](const MeetingTopic& t) { return t.canonicalID.has_value(); });
  return topics;
}

bool MeetingTopicsSectionModel::isLiveActive(const MeetingLiveModel& model,
                                             const std::vector<MeetingTopic>& shown,
                                             const MeetingTopic& topic) {
  // The empty test must come first, as front() on an empty vector is undefined. Outside the
  // recording phase no topic is live, not even the first.
  return !shown.empty() && shown.front().id == topic.id &&
         model.phase.get() == MeetingSessionPhase::recording;
}

std::string MeetingTopicsSectionModel::lineCountText(const MeetingTopic& topic) {
  return topicsCounted(topic.segmentIDs.size(), "line", "lines");
}

std::string MeetingTopicsSectionModel::actionCountText(const MeetingLiveModel& model,
                                                       const MeetingTopic& topic) {
  const auto n = std::count_if(
      model.insights.get().begin(), model.insights.get().end(), [&](const MeetingInsight& i) {
        // Withdrawn insights are left out; an insight with any other status counts, as long as it
        // carries exactly this topic's ID.
        return i.topicID == topic.id && i.status != MeetingInsightStatus::withdrawn;
      });
  return topicsCounted(std::size_t(n), "action", "actions");
}

std::string MeetingTopicsSectionModel::lastPickedUpText(const MeetingTopic& topic) {
  return topic.episodes.empty() ? std::string()
                                : formatMeetingTimestamp(topic.episodes.back().startMs);
}

std::vector<std::string> MeetingTopicsSectionModel::returnChips(const MeetingTopic& topic) {
  // The first episode is not a return, so a topic needs a second one before any chip appears.
  if (topic.episodes.size() < 2)
    return {};
  std::vector<std::string> chips{"Came back"};
  // The first episodes in the list are shown and the rest only counted: with a limit of 3, five
  // episodes would give "Came back", three time ranges and "+2".
  const auto shown = std::min(topic.episodes.size(), maxEpisodeChips);
  for (std::size_t i = 0; i < shown; ++i)
    chips.push_back(formatMeetingTimestamp(topic.episodes[i].startMs) + " to " +
                    formatMeetingTimestamp(topic.episodes[i].endMs));
  if (topic.episodes.size() > maxEpisodeChips)
    chips.push_back("+" + std::to_string(topic.episodes.size() - maxEpisodeChips));
  return chips;
}

std::vector<std::string> MeetingTopicsSectionModel::summaryLines(const MeetingTopic& topic) {
  // Capping at the size keeps the end iterator inside the vector when the summary is short.
  const auto n = std::min(topic.summary.size(), maxSummaryLines);
  return {topic.summary.begin(), topic.summary.begin() + std::ptrdiff_t(n)};
}

std::vector<MeetingTopicsSectionModel::ExcerptLine>
MeetingTopicsSectionModel::excerpt(const MeetingLiveModel& model, const MeetingTopic& topic) {
  const auto& ids = topic.segmentIDs;
  // The sizes are compared before subtracting because an unsigned difference would wrap for a
  // short list. With a length of 3 and five IDs, first is 2 and the last three are visited.
  const auto first = ids.size() > excerptLength ? ids.size() - excerptLength : 0;
  std::vector<ExcerptLine> lines;
  for (auto i = first; i < ids.size(); ++i) {
    auto segment = model.segment(ids[i]);
    // A segment the model cannot find is skipped without taking an earlier one instead, so the
    // excerpt can be shorter than excerptLength.
    if (!segment)
      continue;
    const auto speaker = model.speaker(segment->speakerID);
    ExcerptLine line{*segment, {}, {}};
    if (speaker) {
      line.speakerName = MeetingWirePayload::label(*speaker);
      line.speakerColor = meetingSpeakerColor(speaker->isOwner, speaker->ordinal);
    } else {
      // Without a known speaker the line shows the raw speaker ID, or "Speaker" when the segment
      // has none, in the colour of a non-owner with ordinal 1.
      line.speakerName = segment->speakerID.value_or("Speaker");
      line.speakerColor = meetingSpeakerColor(false, 1);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<std::string> MeetingTopicsSectionModel::jumpTarget(const MeetingTopic& topic) {
  if (topic.segmentIDs.empty())
    return std::nullopt;
  // The ID is not looked up in the model, so unlike an excerpt line it may name a segment that the
  // model does not hold.
  return topic.segmentIDs.back();
}

void MeetingTopicsSectionModel::toggleExpand(const std::string& topicID) {
  // A result of zero from erase means the topic was collapsed, so it is inserted; a second call
  // with the same ID undoes the first.
  if (!expanded_.erase(topicID))
    expanded_.insert(topicID);
}

} // namespace orv
