/*
 * Translates the enhancement body between camelCase fields and snake_case JSON keys; text,
 * pocket_type and industry are required on decode, and the other five are optional.
 */
#include "app/backend/EnhanceRequest.h"

namespace orv {

EnhanceRequest EnhanceRequest::decode(const JsonReader& r) {
  EnhanceRequest v;
  v.text = r.required<std::string>("text");
  v.pocketType = r.required<std::string>("pocket_type");
  // Required here, so the field's default "everyday" serves values built in code and does not
  // stand in for a missing key.
  v.industry = r.required<std::string>("industry");
  v.customPrompt = r.optional<std::string>("custom_prompt");
  v.writingStyle = r.optional<std::string>("writing_style");
  v.userName = r.optional<std::string>("user_name");
  v.customDictionary = r.optional<std::string>("custom_dictionary");
  v.cleanupOnly = r.optional<bool>("cleanup_only");
  return v;
}

void EnhanceRequest::encode(JsonWriter& w) const {
  w.put("text", text);
  w.put("pocket_type", pocketType);
  w.put("industry", industry);
  w.put("custom_prompt", customPrompt);
  w.put("writing_style", writingStyle);
  w.put("user_name", userName);
  w.put("custom_dictionary", customDictionary);
  w.put("cleanup_only", cleanupOnly);
}

} // namespace orv
