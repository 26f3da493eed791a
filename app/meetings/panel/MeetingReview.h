#pragma once

#include "common/MeetingAgentJob.h"
#include "common/MeetingClaudePrompt.h"
#include "common/MeetingReviewCard.h"
#include "common/MeetingSessionPhase.h"
#include "common/MeetingTranscriptSegment.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

class MeetingLiveModel;

// What the meeting review shows, derived afresh from the live model on every redraw: which
// screen, whether the approved tasks can be sent and under which title, and the skip that keeps
// only the notes. Pure apart from `skip`, which calls the model's callbacks.
struct MeetingReview {
  enum class Screen { review, jobs, nothingToReview };

  static Screen screen(MeetingSessionPhase phase, const std::vector<MeetingReviewCard>& cards,
                       const std::vector<MeetingAgentJob>& jobs);
  // Some card has an approved question (yes, no external effect) and a chosen repository.
  static bool canSend(const std::vector<MeetingReviewCard>& cards);
  // "Send to Claude Code", or "Send N prompts to Claude Code" for two or more prompts that
  // have a repository.
  static std::string sendTitle(const std::vector<MeetingClaudePrompt>& prompts);
  // The jobs screen's line under its heading.
  static std::string jobsSubtitle(MeetingSessionPhase phase);

  // "Skip, just save the notes": every card without a job is marked skipped (the empty
  // repository path) before the review is submitted, so a skip never starts a job.
  static void skip(MeetingLiveModel& model);

  // The texts of the prompt's evidence segments that exist and are final, in the prompt's order.
  static std::vector<std::string>
  promptEvidenceTexts(const MeetingClaudePrompt& prompt,
                      const std::vector<MeetingTranscriptSegment>& segments);

  // The last component of a path, trailing slashes ignored; the whole path when that is empty.
  static std::string lastPathComponent(const std::string& path);
};

} // namespace orv
