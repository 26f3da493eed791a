/*
 * Defines the JSON form of one follow-up from a finished meeting: its schema for the model, and
 * its reading and writing.
 */
#include "app/meetings/GeneratedTranscriptAction.h"

#include "platform/llm/GeneratedSchema.h"

namespace orv {

nlohmann::ordered_json GeneratedTranscriptAction::schema() {
  using S = GeneratedSchema;
  return S::object({{"owner", S::text("Who will do it, or empty if nobody was named")},
                    {"task", S::text("What they will do, one sentence")}});
}

GeneratedTranscriptAction GeneratedTranscriptAction::decode(const JsonReader& object) {
  // Both values are strings matched by position, so this order must follow the struct's
  // declaration.
  return {object.required<std::string>("owner"), object.required<std::string>("task")};
}

void GeneratedTranscriptAction::encode(JsonWriter& object) const {
  object.put("owner", owner);
  object.put("task", task);
}

} // namespace orv
