#pragma once

#include "common/MeetingReviewCard.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// One prompt for a coding agent, made from the approved review cards of one repository or
// project. A card is approved when at least one of its questions is answered yes and is not
// about an external effect.
struct MeetingClaudePrompt {
  std::string id; // the chosen repository path, or "project:" + the lower-cased project name
  std::optional<std::string> repoPath;
  std::string projectName;
  std::vector<std::string> cardIDs;
  std::string task; // the single task, or a numbered list of several
  std::vector<std::string> approvedQuestions;
  std::vector<std::string> evidenceSegmentIDs;

  // One prompt per group of approved cards, in the order the groups first appear.
  static std::vector<MeetingClaudePrompt> prompts(const std::vector<MeetingReviewCard>& cards);

  // The text handed to the agent. Each evidence text is quoted line by line ("> "), so nothing
  // said in the meeting stands outside the quote as an instruction.
  std::string composedTask(const std::vector<std::string>& evidenceLines) const;

  bool operator==(const MeetingClaudePrompt&) const = default;
};

} // namespace orv
