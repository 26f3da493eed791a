/*
 * Defines the JSON form of one proposed speaker name: its schema for the model, and its reading
 * and writing.
 */
#include "app/meetings/GeneratedTranscriptName.h"

#include "platform/llm/GeneratedSchema.h"

namespace orv {

nlohmann::ordered_json GeneratedTranscriptName::schema() {
  using S = GeneratedSchema;
  return S::object({{"speaker", S::text("Either You or Them")},
                    {"name", S::text("The person's first name as said in the call")}});
}

GeneratedTranscriptName GeneratedTranscriptName::decode(const JsonReader& object) {
  // The speaker is read as plain text: You or Them is asked for in the schema's description, not
  // checked here.
  return {object.required<std::string>("speaker"), object.required<std::string>("name")};
}

void GeneratedTranscriptName::encode(JsonWriter& object) const {
  object.put("speaker", speaker);
  object.put("name", name);
}

} // namespace orv
