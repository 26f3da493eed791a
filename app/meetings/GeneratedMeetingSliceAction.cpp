/*
 * Defines the JSON form of one action in a live slice: its schema for the model, and its reading
 * and writing.
 */
#include "app/meetings/GeneratedMeetingSliceAction.h"

#include "platform/llm/GeneratedSchema.h"

namespace orv {

nlohmann::ordered_json GeneratedMeetingSliceAction::schema() {
  using S = GeneratedSchema;
  return S::object(
      {{"owner", S::text("Who will do it, exactly as named in the slice, or empty if nobody was "
                         "named")},
       {"task", S::text("What they will do, in the words used, one sentence")}});
}

GeneratedMeetingSliceAction GeneratedMeetingSliceAction::decode(const JsonReader& object) {
  // Owner comes first, as declared. The schema asks for an empty owner when nobody was named, not
  // for a missing key.
  return {object.required<std::string>("owner"), object.required<std::string>("task")};
}

void GeneratedMeetingSliceAction::encode(JsonWriter& object) const {
  object.put("owner", owner);
  object.put("task", task);
}

} // namespace orv
