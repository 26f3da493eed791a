/*
 * Maps a job ID to and from JSON under the single key "jobID".
 */
#include "services/tarnwick/MeetingJobIDRequest.h"

namespace orv {

MeetingJobIDRequest MeetingJobIDRequest::decode(const JsonReader& r) {
  return {r.required<std::string>("jobID")};
}

void MeetingJobIDRequest::encode(JsonWriter& w) const {
  w.put("jobID", jobID);
}

} // namespace orv
