/*
 * Converts the enhancement reply to and from JSON; enhanced_text must be present, while title may
 * be missing and then stays nullopt.
 */
#include "app/backend/EnhancementResponse.h"

namespace orv {

EnhancementResponse EnhancementResponse::decode(const JsonReader& r) {
  EnhancementResponse v;
  v.enhancedText = r.required<std::string>("enhanced_text");
  v.title = r.optional<std::string>("title");
  return v;
}

void EnhancementResponse::encode(JsonWriter& w) const {
  w.put("enhanced_text", enhancedText);
  w.put("title", title);
}

} // namespace orv
