/*
 * Supplies the schema and JSON conversion for one action, which GeneratedMeeting nests in its list
 * of actions.
 */
#include "app/dictation/styler/GeneratedMeetingAction.h"

#include "platform/llm/GeneratedSchema.h"

namespace orv::OnDeviceStyler {

nlohmann::ordered_json GeneratedMeetingAction::schema() {
  using S = GeneratedSchema;
  // A task without a stated time gets an empty due, not a missing one, which matches the required
  // read in decode.
  return S::object(
      {{"owner", S::text("Who will do it, exactly as named, or I for the speaker")},
       {"task", S::text("What they will do, in the speaker's words")},
       {"due", S::text("When it is due, only if a time was said for this task, otherwise empty")}});
}

GeneratedMeetingAction GeneratedMeetingAction::decode(const JsonReader& object) {
  // All three are strings placed by position, so this order must follow the member declarations.
  return {object.required<std::string>("owner"), object.required<std::string>("task"),
          object.required<std::string>("due")};
}

void GeneratedMeetingAction::encode(JsonWriter& object) const {
  object.put("owner", owner);
  object.put("task", task);
  object.put("due", due);
}

} // namespace orv::OnDeviceStyler
