/*
 * Turns a coding-agent job into the texts and flags its row displays, with each answer computed
 * from the job or status passed in. Optional texts count as absent when they are empty, so the row
 * never reserves space for a blank line.
 */
#include "app/meetings/panel/MeetingAgentJobRowContent.h"

#include "app/meetings/panel/MeetingReview.h"

namespace orv {

std::string MeetingAgentJobRowContent::repoName(const MeetingAgentJob& job) {
  return MeetingReview::lastPathComponent(job.repoPath);
}

std::string MeetingAgentJobRowContent::statusText(MeetingAgentJobStatus status) {
  switch (status) {
  case MeetingAgentJobStatus::queued:
    return "Queued";
  case MeetingAgentJobStatus::running:
    return "Running";
  case MeetingAgentJobStatus::succeeded:
    return "Succeeded";
  case MeetingAgentJobStatus::failed:
    return "Failed";
  case MeetingAgentJobStatus::cancelled:
    return "Cancelled";
  case MeetingAgentJobStatus::blocked:
    return "Blocked";
  }
  // Reached only for a value outside the listed statuses. Leaving out a default case lets the
  // compiler warn when a new status has no text.
  return "";
}

bool MeetingAgentJobRowContent::canCancel(MeetingAgentJobStatus status) {
  return status == MeetingAgentJobStatus::queued || status == MeetingAgentJobStatus::running;
}

std::optional<std::string> MeetingAgentJobRowContent::progressLine(const MeetingAgentJob& job) {
  // Only the last entry is looked at: {"Cloning", ""} gives nothing and does not fall back to
  // "Cloning". The empty-list test must come first, because back() on an empty vector is
  // undefined.
  if (job.progress.empty() || job.progress.back().empty())
    return std::nullopt;
  return job.progress.back();
}

bool MeetingAgentJobRowContent::showsBranch(const MeetingAgentJob& job) {
  return job.branch && !job.branch->empty();
}

bool MeetingAgentJobRowContent::showsResult(const MeetingAgentJob& job) {
  return job.resultSummary && !job.resultSummary->empty();
}

} // namespace orv
