/*
 * Defines the JSON form of one proposed wording fix: its schema for the model, and its reading and
 * writing.
 */
#include "app/meetings/GeneratedTranscriptFix.h"

#include "platform/llm/GeneratedSchema.h"

namespace orv {

nlohmann::ordered_json GeneratedTranscriptFix::schema() {
  using S = GeneratedSchema;
  return S::object({{"wrong", S::text("The mistaken words exactly as written in the transcript")},
                    {"right", S::text("The words that were obviously meant")}});
}

GeneratedTranscriptFix GeneratedTranscriptFix::decode(const JsonReader& object) {
  // The order follows the declaration; exchanged, the two strings would still compile but turn the
  // correction round.
  return {object.required<std::string>("wrong"), object.required<std::string>("right")};
}

void GeneratedTranscriptFix::encode(JsonWriter& object) const {
  object.put("wrong", wrong);
  object.put("right", right);
}

} // namespace orv
