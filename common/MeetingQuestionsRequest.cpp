/*
 * Maps the questions request to and from a JSON object.
 */
#include "common/MeetingQuestionsRequest.h"

namespace orv {

MeetingQuestionsRequest MeetingQuestionsRequest::decode(const JsonReader& r) {
  MeetingQuestionsRequest v;
  v.sessionID = r.required<std::string>("sessionID");
  // All keys are required, so a caller that knows no projects sends an empty "knownProjects" list
  // rather than leaving the key out.
  v.topics = r.required<std::vector<MeetingWireTopic>>("topics");
  v.insights = r.required<std::vector<MeetingWireInsight>>("insights");
  v.knownProjects = r.required<std::vector<std::string>>("knownProjects");
  return v;
}

void MeetingQuestionsRequest::encode(JsonWriter& w) const {
  w.put("sessionID", sessionID);
  w.put("topics", topics);
  w.put("insights", insights);
  w.put("knownProjects", knownProjects);
}

} // namespace orv
