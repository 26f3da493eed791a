/*
 * Builds the strings of a review card row, asking the live model only for the card's canonical
 * topic. The menu texts rest on the card's optional repository path, where hasChosenRepo and
 * isSkipped are never both true and are both false while nothing is chosen.
 */
#include "app/meetings/panel/MeetingReviewCardText.h"

#include "app/meetings/MeetingLiveModel.h"
#include "app/meetings/panel/MeetingReview.h"
#include "base/TextFolding.h"

namespace orv {

std::string MeetingReviewCardText::projectLabel(const MeetingReviewCard& card,
                                                const MeetingLiveModel& model) {
  if (card.projectName)
    return *card.projectName;
  // The hint comes from the same canonical topic whose title topicTitle returns, so label and
  // title describe one topic.
  if (auto topic = model.canonicalTopic(card.topicID); topic && topic->projectHint)
    return *topic->projectHint;
  return "No project matched";
}

std::optional<std::string> MeetingReviewCardText::topicTitle(const MeetingReviewCard& card,
                                                             const MeetingLiveModel& model) {
  const auto topic = model.canonicalTopic(card.topicID);
  if (!topic)
    return std::nullopt;
  // Compares with the finished label, so the topic "Billing" is hidden whether "billing" came from
  // the card's project name or from the topic's hint.
  if (TextFolding::lowercased(topic->title) == TextFolding::lowercased(projectLabel(card, model)))
    return std::nullopt;
  return topic->title;
}

bool MeetingReviewCardText::hasChosenRepo(const MeetingReviewCard& card) {
  return card.chosenRepoPath && !card.chosenRepoPath->empty();
}

bool MeetingReviewCardText::isSkipped(const MeetingReviewCard& card) {
  return card.chosenRepoPath && card.chosenRepoPath->empty();
}

std::string MeetingReviewCardText::repoMenuTitle(const MeetingReviewCard& card) {
  // The test also guards the dereference; a skipped card has a path, but an empty one, and so
  // shows the prompt.
  return hasChosenRepo(card) ? MeetingReview::lastPathComponent(*card.chosenRepoPath)
                             : "Choose a repo";
}

std::string MeetingReviewCardText::candidateTitle(const MeetingReviewCard& card,
                                                  const MeetingRepoCandidate& candidate) {
  // Compares whole paths exactly, so of two candidates with the same name only the one at the
  // chosen path is ticked.
  const bool chosen = card.chosenRepoPath && *card.chosenRepoPath == candidate.path;
  return (chosen ? "✓ " : "") + candidate.name;
}

std::string MeetingReviewCardText::skipTitle(const MeetingReviewCard& card) {
  return isSkipped(card) ? "✓ Skip this one" : "Skip this one";
}

std::string MeetingReviewCardText::speakerName(const std::optional<MeetingSpeaker>& speaker) {
  if (!speaker)
    return "Speaker";
  // Comes before the owner check, so a named owner appears by name and not as "You". An empty
  // stored name is returned as it is.
  if (speaker->displayName)
    return *speaker->displayName;
  if (speaker->isOwner)
    return "You";
  return "Speaker " + std::to_string(speaker->ordinal);
}

} // namespace orv
