/*
 * Decides what the review shows from the phase, the cards, the prompts and the jobs, and carries
 * out the skip. A card's chosen repository path has three states: absent while nothing is chosen,
 * empty for a skipped card, and otherwise a chosen repository.
 */
#include "app/meetings/panel/MeetingReview.h"

#include "app/meetings/MeetingLiveModel.h"

#include <algorithm>

namespace orv {

MeetingReview::Screen MeetingReview::screen(MeetingSessionPhase phase,
                                            const std::vector<MeetingReviewCard>& cards,
                                            const std::vector<MeetingAgentJob>& jobs) {
  switch (phase) {
  case MeetingSessionPhase::running:
  case MeetingSessionPhase::completed:
    return Screen::jobs;
  case MeetingSessionPhase::awaitingReview:
    return cards.empty() ? Screen::nothingToReview : Screen::review;
  // In the remaining phases jobs win over cards, so a failed session that has jobs still shows
  // them, while awaitingReview goes by the cards alone.
  default:
    if (!jobs.empty())
      return Screen::jobs;
    return cards.empty() ? Screen::nothingToReview : Screen::review;
  }
}

bool MeetingReview::canSend(const std::vector<MeetingReviewCard>& cards) {
  return std::any_of(cards.begin(), cards.end(), [](const MeetingReviewCard& card) {
    // Approval and repository must meet on the same card: a yes on one card and a path on another
    // do not enable sending.
    const bool approved =
        std::any_of(card.questions.begin(), card.questions.end(), [](const auto& q) {
          return q.answer == MeetingAnswer::yes && !q.isExternalEffect;
        });
    return approved && card.chosenRepoPath && !card.chosenRepoPath->empty();
  });
}

std::string MeetingReview::sendTitle(const std::vector<MeetingClaudePrompt>& prompts) {
  const auto n = std::count_if(prompts.begin(), prompts.end(),
                               [](const MeetingClaudePrompt& p) { return p.repoPath.has_value(); });
  // Zero and one share the plain title, so the text never reads "1 prompts".
  if (n < 2)
    return "Send to Claude Code";
  return "Send " + std::to_string(n) + " prompts to Claude Code";
}

std::string MeetingReview::jobsSubtitle(MeetingSessionPhase phase) {
  return phase == MeetingSessionPhase::completed
             ? "Jobs completed"
             : "Working on feature branches in local repositories";
}

void MeetingReview::skip(MeetingLiveModel& model) {
  // The IDs first: a handler may replace the cards while the loop runs.
  std::vector<std::string> withoutJob;
  for (const auto& card : model.reviewCards.get())
    if (!card.jobID)
      withoutJob.push_back(card.id);
  for (const auto& id : withoutJob)
    model.onChooseRepo(id, "");
  model.onSubmitReview();
}

std::vector<std::string>
MeetingReview::promptEvidenceTexts(const MeetingClaudePrompt& prompt,
                                   const std::vector<MeetingTranscriptSegment>& segments) {
  std::vector<std::string> texts;
  for (const auto& id : prompt.evidenceSegmentIDs) {
    // IDs without a final segment are dropped, so the result can be shorter than the ID list and
    // its indices need not line up with it. A repeated ID repeats its text.
    const auto it = std::find_if(segments.begin(), segments.end(),
                                 [&](const auto& s) { return s.id == id && s.isFinal; });
    if (it != segments.end())
      texts.push_back(it->text);
  }
  return texts;
}

std::string MeetingReview::lastPathComponent(const std::string& path) {
  std::string_view p = path;
  // Stops at one character, so "///" ends as "/" and not as an empty text. "/src/app//" becomes
  // "/src/app", which yields "app".
  while (p.size() > 1 && p.back() == '/')
    p.remove_suffix(1);
  if (p == "/")
    return "/";
  const auto slash = p.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? p : p.substr(slash + 1);
  // After the trimming above, the last part is empty only for an empty path, which is returned as
  // it came.
  return last.empty() ? path : std::string(last);
}

} // namespace orv
