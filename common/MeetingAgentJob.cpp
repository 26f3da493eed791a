/*
 * Converts a coding-agent job to and from its JSON object. decode and encode use the same twelve
 * keys, and a key changed in one must change in the other, or a stored job no longer reads back.
 */
#include "common/MeetingAgentJob.h"

#include "common/MeetingDateCoding.h"

namespace orv {

MeetingAgentJob MeetingAgentJob::decode(const JsonReader& r) {
  MeetingAgentJob v;
  v.id = r.required<std::string>("id");
  v.cardID = r.required<std::string>("cardID");
  v.repoPath = r.required<std::string>("repoPath");
  // A missing or null value leaves the field empty, so a job without a branch, worktree, summary
  // or commit still decodes.
  v.branch = r.optional<std::string>("branch");
  v.worktreePath = r.optional<std::string>("worktreePath");
  v.status = r.required<MeetingAgentJobStatus>("status");
  v.progress = r.required<std::vector<std::string>>("progress");
  v.resultSummary = r.optional<std::string>("resultSummary");
  v.commit = r.optional<std::string>("commit");
  v.blockers = r.required<std::vector<std::string>>("blockers");
  // The times go through MeetingDateCoding in both directions, which keeps their JSON form the
  // same.
  v.startedAt = MeetingDateCoding::optional(r, "startedAt");
  v.finishedAt = MeetingDateCoding::optional(r, "finishedAt");
  return v;
}

void MeetingAgentJob::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("cardID", cardID);
  w.put("repoPath", repoPath);
  w.put("branch", branch);
  w.put("worktreePath", worktreePath);
  w.put("status", status);
  w.put("progress", progress);
  w.put("resultSummary", resultSummary);
  w.put("commit", commit);
  w.put("blockers", blockers);
  MeetingDateCoding::put(w, "startedAt", startedAt);
  MeetingDateCoding::put(w, "finishedAt", finishedAt);
}

} // namespace orv
