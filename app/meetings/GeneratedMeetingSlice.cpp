/*
 * Describes to the model the JSON object wanted for one live transcript slice, and converts
 * between that object and the struct; the schema, decode and encode share the same four keys, so a
 * renamed key has to change in all three.
 */
#include "app/meetings/GeneratedMeetingSlice.h"

#include "platform/llm/GeneratedSchema.h"

namespace orv {

nlohmann::ordered_json GeneratedMeetingSlice::schema() {
  using S = GeneratedSchema;
  return S::object(
      {{"topicTitle", S::text("The topic title: an exact known title if this continues it, "
                              "otherwise a new two to five word title")},
       {"actions", S::list(GeneratedMeetingSliceAction::schema(),
                           "Every task someone said they or another person will do, one per "
                           "person per task")},
       {"decisions",
        S::list(S::text(""), "Each thing finally agreed or decided, one sentence each")},
       {"summaryLine", S::text("One plain sentence saying what was said about the topic in "
                               "this slice")}});
}

GeneratedMeetingSlice GeneratedMeetingSlice::decode(const JsonReader& object) {
  // Filled by position in the order the members are declared. The title and the summary are both
  // strings, so exchanging them would compile and silently mix them up.
  return {object.required<std::string>("topicTitle"),
          object.required<std::vector<GeneratedMeetingSliceAction>>("actions"),
          object.required<std::vector<std::string>>("decisions"),
          object.required<std::string>("summaryLine")};
}

void GeneratedMeetingSlice::encode(JsonWriter& object) const {
  // Written under the keys that decode reads, in the same order.
  object.put("topicTitle", topicTitle);
  object.put("actions", actions);
  object.put("decisions", decisions);
  object.put("summaryLine", summaryLine);
}

} // namespace orv
