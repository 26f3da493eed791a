/*
 * Declares the review card as the session snapshot holds it, tying a task to its topic, its
 * evidence, its questions and the repositories that may suit it.
 */
#pragma once

#include "base/StrictJson.h"
#include "common/MeetingRepoCandidate.h"
#include "common/MeetingReviewQuestion.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One coding task proposed after the meeting, for the user to review.
struct MeetingReviewCard {
  std::string id;
  std::string topicID;
  std::optional<std::string> projectName;
  std::string task;
  std::vector<std::string> evidenceSegmentIDs;
  std::vector<MeetingReviewQuestion> questions;
  std::vector<MeetingRepoCandidate> repoCandidates;
  // Empty means that no path is recorded, even when repoCandidates has entries.
  std::optional<std::string> chosenRepoPath;
  std::optional<std::string> jobID;

  static constexpr std::string_view jsonTypeName = "MeetingReviewCard";
  static MeetingReviewCard decode(const JsonReader& object);
  void encode(JsonWriter& object) const;
  bool operator==(const MeetingReviewCard&) const = default;
};

} // namespace orv
