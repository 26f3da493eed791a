#include "app/meetings/MeetingWirePayload.h"

namespace orv {

std::string MeetingWirePayload::label(const MeetingSpeaker& speaker) {
  if (speaker.displayName)
    return *speaker.displayName;
  if (speaker.isOwner)
    return "You";
  return "Speaker " + std::to_string(speaker.ordinal);
}

std::string MeetingWirePayload::speakerLabel(const std::vector<MeetingSpeaker>& speakers,
                                             const std::optional<std::string>& speakerID) {
  if (speakerID)
    for (const auto& speaker : speakers)
      if (speaker.id == *speakerID)
        return label(speaker);
  return "Unknown speaker";
}

MeetingWireSegment MeetingWirePayload::segment(const MeetingTranscriptSegment& segment,
                                               const std::vector<MeetingSpeaker>& speakers) {
  return {segment.id,        speakerLabel(speakers, segment.speakerID),
          segment.speakerID, segment.startMs,
          segment.endMs,     segment.text};
}

std::vector<MeetingWireTopic> MeetingWirePayload::topics(const std::vector<MeetingTopic>& topics) {
  std::vector<MeetingWireTopic> out;
  for (const auto& topic : topics)
    if (!topic.canonicalID)
      out.push_back({topic.id, topic.title, topic.aliases, topic.summary, topic.revision,
                     topic.episodes.empty() ? 0 : topic.episodes.back().endMs});
  return out;
}

std::vector<MeetingWireSpeaker>
MeetingWirePayload::speakers(const std::vector<MeetingSpeaker>& speakers) {
  std::vector<MeetingWireSpeaker> out;
  for (const auto& speaker : speakers)
    out.push_back({speaker.id, label(speaker), speaker.isOwner, speaker.nameSource});
  return out;
}

std::vector<MeetingWireInsight>
MeetingWirePayload::insights(const std::vector<MeetingInsight>& insights,
                             const SegmentLookup& lookup,
                             const std::vector<MeetingSpeaker>& speakers) {
  std::vector<MeetingWireInsight> out;
  for (const auto& insight : insights) {
    MeetingWireInsight wire{insight.id,
                            insight.kind,
                            insight.topicID,
                            insight.text,
                            insight.owner,
                            insight.due,
                            insight.status,
                            insight.evidenceSegmentIDs,
                            {},
                            insight.userLocked};
    for (const auto& id : insight.evidenceSegmentIDs)
      if (const auto* found = lookup(id))
        wire.evidence.push_back(segment(*found, speakers));
    out.push_back(std::move(wire));
  }
  return out;
}

} // namespace orv
