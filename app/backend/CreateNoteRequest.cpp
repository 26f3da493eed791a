/*
 * Carries the note create body to and from JSON; only the transcript is required.
 */
#include "app/backend/CreateNoteRequest.h"

namespace orv {

CreateNoteRequest CreateNoteRequest::decode(const JsonReader& r) {
  CreateNoteRequest v;
  v.transcript = r.required<std::string>("transcript");
  v.title = r.optional<std::string>("title");
  v.enhancedText = r.optional<std::string>("enhanced_text");
  v.category = r.optional<std::string>("category");
  v.workflowType = r.optional<std::string>("workflow_type");
  v.durationSeconds = r.optional<double>("duration_seconds");
  v.platform = r.optional<std::string>("platform");
  // Replaces the current zone that the new value was given by its default initializer. A body
  // without "timezone" therefore decodes to no zone, and this machine's zone is not passed off as
  // the sender's.
  v.timezone = r.optional<std::string>("timezone");
  return v;
}

void CreateNoteRequest::encode(JsonWriter& w) const {
  w.put("transcript", transcript);
  w.put("title", title);
  w.put("enhanced_text", enhancedText);
  w.put("category", category);
  w.put("workflow_type", workflowType);
  w.put("duration_seconds", durationSeconds);
  w.put("platform", platform);
  w.put("timezone", timezone);
}

} // namespace orv
