/*
 * Derives what the actions tab shows from the live model without keeping any state of its own.
 * Insights are split into two groups, and each card then asks separately for its owner colour,
 * topic title, evidence link and border. Missing data gives an empty optional, so the card can
 * leave that part out. Revealing a segment is the one operation that acts outward, through the
 * model and then the notification centre.
 */
#include "app/meetings/panel/MeetingActionsSectionModel.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/MeetingSpeakerColor.h"
#include "app/meetings/MeetingWirePayload.h"
#include "base/TextFolding.h"
#include "base/TextTrim.h"
#include "common/MeetingTimestamp.h"

#include <algorithm>

namespace orv {
namespace {

bool actionsSameIgnoringCase(const std::string& a, const std::string& b) {
  return TextFolding::folded(a, TextFolding::caseInsensitive) ==
         TextFolding::folded(b, TextFolding::caseInsensitive);
}

} // namespace

MeetingActionsSectionModel::Groups
MeetingActionsSectionModel::groups(const MeetingLiveModel& model) {
  // activeInsights is already newest first with a stable sort; splitting keeps that order.
  Groups groups;
  // Withdrawn insights appear in neither group. Every kind other than decision lands among the
  // actions, so a newly added kind would show up there too.
  for (auto& insight : model.activeInsights()) {
    if (insight.status == MeetingInsightStatus::withdrawn)
      continue;
    (insight.kind == MeetingInsightKind::decision ? groups.decisions : groups.actions)
        .push_back(insight);
  }
  return groups;
}

// Each rule is tried over all speakers before the next, so a strong match late in the list beats a
// weak one early. If one speaker's label is "Sam" and a later speaker's display name is "sam", the
// owner "Sam" gives the later one.
std::optional<MeetingSpeaker>
MeetingActionsSectionModel::ownerSpeaker(const std::vector<MeetingSpeaker>& speakers,
                                         const std::string& owner) {
  auto first = [&](auto&& matches) -> std::optional<MeetingSpeaker> {
    const auto it = std::find_if(speakers.begin(), speakers.end(), matches);
    return it == speakers.end() ? std::nullopt : std::optional(*it);
  };
  // IDs are compared exactly; the names and labels below ignore case.
  if (auto s = first([&](const MeetingSpeaker& s) { return s.id == owner; }))
    return s;
  if (auto s = first([&](const MeetingSpeaker& s) {
        return s.displayName && actionsSameIgnoringCase(*s.displayName, owner);
      }))
    return s;
  if (auto s = first([&](const MeetingSpeaker& s) {
        return actionsSameIgnoringCase(MeetingWirePayload::label(s), owner);
      }))
    return s;
  // Reached only when no speaker has "You" as a name or label. It gives nothing if no speaker is
  // marked as owner.
  if (actionsSameIgnoringCase(owner, "You"))
    return first([](const MeetingSpeaker& s) { return s.isOwner; });
  return std::nullopt;
}

std::optional<QColor> MeetingActionsSectionModel::ownerColor(const MeetingLiveModel& model,
                                                             const std::string& owner) {
  const auto speaker = ownerSpeaker(model.speakers.get(), owner);
  if (!speaker)
    return std::nullopt;
  return meetingSpeakerColor(speaker->isOwner, speaker->ordinal);
}

// Only spaces and tabs are trimmed, so " \t" hides the chip while a lone newline still counts as
// text.
bool MeetingActionsSectionModel::showsTextChip(const std::optional<std::string>& text) {
  return text && !TextTrim::characters(*text, U" \t").empty();
}

std::optional<std::string> MeetingActionsSectionModel::topicTitle(const MeetingLiveModel& model,
                                                                  const MeetingInsight& insight) {
  if (!insight.topicID)
    return std::nullopt;
  // The title comes from the canonical topic, which need not be the one the insight's topicID
  // names directly. An ID the model cannot resolve gives no title.
  const auto topic = model.canonicalTopic(insight.topicID);
  return topic ? std::optional(topic->title) : std::nullopt;
}

std::optional<MeetingActionsSectionModel::EvidenceLink>
MeetingActionsSectionModel::evidenceLink(const MeetingLiveModel& model,
                                         const MeetingInsight& insight) {
  if (insight.evidenceSegmentIDs.empty())
    return std::nullopt;
  const auto& id = insight.evidenceSegmentIDs.front();
  const auto segment = model.segment(id);
  // When the model has no such segment, the stamp falls back to the insight's creation time, and
  // the link still carries the segment's ID.
  return EvidenceLink{id, formatMeetingTimestamp(segment ? segment->startMs : insight.createdMs)};
}

MeetingActionsSectionModel::BorderStyle
MeetingActionsSectionModel::borderStyle(MeetingInsightStatus status) {
  switch (status) {
  case MeetingInsightStatus::proposed:
    return BorderStyle::dashedStrong;
  case MeetingInsightStatus::confirmed:
    return BorderStyle::accent;
  // Covers withdrawn and any other status, which get the plainest border.
  default:
    return BorderStyle::hairline;
  }
}

void MeetingActionsSectionModel::reveal(const MeetingLiveModel& model, const std::string& segmentID,
                                        NotificationCenter& center) {
  model.onRevealSegment(segmentID);
  center.post("MeetingRevealSegment", nullptr, {{"segmentID", segmentID}});
}

} // namespace orv
