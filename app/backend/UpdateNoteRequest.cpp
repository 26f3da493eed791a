#include "app/backend/UpdateNoteRequest.h"

namespace orv {

UpdateNoteRequest UpdateNoteRequest::decode(const JsonReader& r) {
  UpdateNoteRequest v;
  v.title = r.optional<std::string>("title");
  v.transcript = r.optional<std::string>("transcript");
  v.enhancedText = r.optional<std::string>("enhanced_text");
  v.category = r.optional<std::string>("category");
  v.timezone = r.optional<std::string>("timezone");
  return v;
}

void UpdateNoteRequest::encode(JsonWriter& w) const {
  w.put("title", title);
  w.put("transcript", transcript);
  w.put("enhanced_text", enhancedText);
  w.put("category", category);
  w.put("timezone", timezone);
}

} // namespace orv
