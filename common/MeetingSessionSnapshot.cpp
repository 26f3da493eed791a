/*
 * Maps a whole meeting session to and from one JSON object. decode and encode handle the same
 * keys, and nested records do their own mapping through the reader and writer. The start time is
 * the exception, as it goes through MeetingDateCoding to become text.
 */
#include "common/MeetingSessionSnapshot.h"

#include "common/MeetingDateCoding.h"

namespace orv {

MeetingSessionSnapshot MeetingSessionSnapshot::decode(const JsonReader& r) {
  MeetingSessionSnapshot v;
  v.sessionID = r.required<std::string>("sessionID");
  // A start time written as 09:30:00.750 comes back as 09:30:00, since the text holds whole
  // seconds.
  v.startedAt = MeetingDateCoding::required(r, "startedAt");
  v.phase = r.required<MeetingSessionPhase>("phase");
  v.title = r.optional<std::string>("title");
  v.calendar = r.optional<MeetingCalendarContext>("calendar");
  v.speakers = r.required<std::vector<MeetingSpeaker>>("speakers");
  v.segments = r.required<std::vector<MeetingTranscriptSegment>>("segments");
  v.topics = r.required<std::vector<MeetingTopic>>("topics");
  // Topics and insights have separate revisions, so each list can move on without the other.
  v.topicRevision = r.required<int64_t>("topicRevision");
  v.insights = r.required<std::vector<MeetingInsight>>("insights");
  v.insightRevision = r.required<int64_t>("insightRevision");
  v.transcriptWatermarkMs = r.required<int64_t>("transcriptWatermarkMs");
  v.reviewCards = r.required<std::vector<MeetingReviewCard>>("reviewCards");
  v.jobs = r.required<std::vector<MeetingAgentJob>>("jobs");
  v.noteID = r.optional<std::string>("noteID");
  v.managedByPanel = r.required<bool>("managedByPanel");
  return v;
}

void MeetingSessionSnapshot::encode(JsonWriter& w) const {
  // The order of these calls does not affect the text, as the JSON object sorts its keys.
  w.put("sessionID", sessionID);
  MeetingDateCoding::put(w, "startedAt", startedAt);
  w.put("phase", phase);
  w.put("title", title);
  w.put("calendar", calendar);
  w.put("speakers", speakers);
  w.put("segments", segments);
  w.put("topics", topics);
  w.put("topicRevision", topicRevision);
  w.put("insights", insights);
  w.put("insightRevision", insightRevision);
  w.put("transcriptWatermarkMs", transcriptWatermarkMs);
  w.put("reviewCards", reviewCards);
  w.put("jobs", jobs);
  w.put("noteID", noteID);
  w.put("managedByPanel", managedByPanel);
}

} // namespace orv
