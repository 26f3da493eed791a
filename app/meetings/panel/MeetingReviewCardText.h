#pragma once

#include "common/MeetingReviewCard.h"
#include "common/MeetingSpeaker.h"

#include <optional>
#include <string>

namespace orv {

class MeetingLiveModel;

// The texts of a review card row: its project label, the topic title shown beside it, the
// repository menu's title and check marks, and an evidence line's speaker.
struct MeetingReviewCardText {
  // The card's project, else its topic's project hint, else "No project matched".
  static std::string projectLabel(const MeetingReviewCard& card, const MeetingLiveModel& model);
  // The canonical topic's title when it differs from the label ignoring case; else none.
  static std::optional<std::string> topicTitle(const MeetingReviewCard& card,
                                               const MeetingLiveModel& model);
  // A repository is chosen: a path that is present and not empty.
  static bool hasChosenRepo(const MeetingReviewCard& card);
  static bool isSkipped(const MeetingReviewCard& card);
  // The chosen repository's folder name, else "Choose a repo".
  static std::string repoMenuTitle(const MeetingReviewCard& card);
  // A candidate's menu line: its name, with "✓ " when it is the chosen path.
  static std::string candidateTitle(const MeetingReviewCard& card,
                                    const MeetingRepoCandidate& candidate);
  static std::string skipTitle(const MeetingReviewCard& card);
  // "Speaker" for none; else the stored name, "You" for the owner, or "Speaker <ordinal>".
  static std::string speakerName(const std::optional<MeetingSpeaker>& speaker);
};

} // namespace orv
