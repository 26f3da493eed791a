/*
 * Carries a handoff request over JSON, with its date as seconds counted from 2001 instead of 1970.
 */
#include "common/AgentCLIRequest.h"

#include <cmath>

namespace orv {

namespace {

// 2001-01-01 00:00:00 UTC in Unix seconds.
constexpr int64_t referenceEpoch = 978307200;

WallTime referenceDate() {
  return WallTime(std::chrono::seconds(referenceEpoch));
}

} // namespace

double AgentCLIRequest::referenceSeconds(WallTime date) {
  // Dates before 2001 come out negative: the Unix epoch gives -978307200.
  return toSeconds(date - referenceDate());
}

WallTime AgentCLIRequest::fromReferenceSeconds(double s) {
  // The cast cuts off what is finer than a WallTime tick, and a double near 8e8 seconds has steps
  // of about 0.12 microseconds, so a date may not survive a round trip exactly.
  return referenceDate() +
         std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(s));
}

AgentCLIRequest AgentCLIRequest::decode(const JsonReader& r) {
  AgentCLIRequest v;
  v.task = r.required<std::string>("task");
  v.title = r.required<std::string>("title");
  v.transcript = r.required<std::string>("transcript");
  v.noteText = r.required<std::string>("noteText");
  double created = r.required<double>("createdAt");
  // Nanosecond wall time holds about ±292 years around 1970.
  if (std::fabs(created) > 8.0e9)
    JsonReader(*r.find("createdAt"), r.pathTo("createdAt"))
        .dataCorrupted("The date is out of range.");
  // Converted only after the range check: 8.0e9 + 978307200 is about 8.98e9 seconds, still below
  // the 9.22e9 that 64-bit nanoseconds can hold.
  v.createdAt = fromReferenceSeconds(created);
  v.timeZone = r.required<std::string>("timeZone");
  return v;
}

void AgentCLIRequest::encode(JsonWriter& w) const {
  w.put("task", task);
  w.put("title", title);
  w.put("transcript", transcript);
  w.put("noteText", noteText);
  w.put("createdAt", referenceSeconds(createdAt));
  w.put("timeZone", timeZone);
}

} // namespace orv
