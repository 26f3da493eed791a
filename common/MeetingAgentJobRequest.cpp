/*
 * Converts a job request to and from JSON, with the same nine keys in decode and encode. Whatever
 * is added to one has to be added to the other, or the field is lost on the way.
 */
#include "common/MeetingAgentJobRequest.h"

namespace orv {

MeetingAgentJobRequest MeetingAgentJobRequest::decode(const JsonReader& r) {
  MeetingAgentJobRequest v;
  v.jobID = r.required<std::string>("jobID");
  v.sessionID = r.required<std::string>("sessionID");
  v.cardID = r.required<std::string>("cardID");
  v.repoPath = r.required<std::string>("repoPath");
  // The only key that may be absent; the other eight are read as required.
  v.baseCommit = r.optional<std::string>("baseCommit");
  v.task = r.required<std::string>("task");
  v.approvedQuestions = r.required<std::vector<std::string>>("approvedQuestions");
  v.evidence = r.required<std::vector<std::string>>("evidence");
  // Carried as received: the hash is neither computed nor compared with the content here.
  v.contentHash = r.required<std::string>("contentHash");
  return v;
}

void MeetingAgentJobRequest::encode(JsonWriter& w) const {
  w.put("jobID", jobID);
  w.put("sessionID", sessionID);
  w.put("cardID", cardID);
  w.put("repoPath", repoPath);
  w.put("baseCommit", baseCommit);
  w.put("task", task);
  w.put("approvedQuestions", approvedQuestions);
  w.put("evidence", evidence);
  w.put("contentHash", contentHash);
}

} // namespace orv
