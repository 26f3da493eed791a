/*
 * Maps a review card to and from a JSON object, including its nested questions and repository
 * candidates.
 */
#include "common/MeetingReviewCard.h"

namespace orv {

MeetingReviewCard MeetingReviewCard::decode(const JsonReader& r) {
  MeetingReviewCard v;
  v.id = r.required<std::string>("id");
  v.topicID = r.required<std::string>("topicID");
  // The project name, the chosen path and the job id may be absent; every other key is required,
  // the lists included.
  v.projectName = r.optional<std::string>("projectName");
  v.task = r.required<std::string>("task");
  v.evidenceSegmentIDs = r.required<std::vector<std::string>>("evidenceSegmentIDs");
  v.questions = r.required<std::vector<MeetingReviewQuestion>>("questions");
  v.repoCandidates = r.required<std::vector<MeetingRepoCandidate>>("repoCandidates");
  // The path is not compared with repoCandidates, so do not assume that it matches one of them.
  v.chosenRepoPath = r.optional<std::string>("chosenRepoPath");
  v.jobID = r.optional<std::string>("jobID");
  return v;
}

void MeetingReviewCard::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("topicID", topicID);
  w.put("projectName", projectName);
  w.put("task", task);
  w.put("evidenceSegmentIDs", evidenceSegmentIDs);
  w.put("questions", questions);
  w.put("repoCandidates", repoCandidates);
  w.put("chosenRepoPath", chosenRepoPath);
  w.put("jobID", jobID);
}

} // namespace orv
