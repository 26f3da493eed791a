/*
 * Describes the meeting answer as a JSON schema and converts it from and to JSON, leaving the
 * shape of each action to GeneratedMeetingAction. Property names must agree across all three
 * functions.
 */
#include "app/dictation/styler/GeneratedMeeting.h"

#include "platform/llm/GeneratedSchema.h"

namespace orv::OnDeviceStyler {

nlohmann::ordered_json GeneratedMeeting::schema() {
  using S = GeneratedSchema;
  return S::object(
      {{"notes", S::list(S::text(""), "Who was there, updates and context, one sentence each, "
                                      "never a decision or action")},
       {"decisions", S::list(S::text(""), "Each thing decided or agreed, one sentence each")},
       {"actions", S::list(GeneratedMeetingAction::schema(), "Each thing someone will do")}});
}

GeneratedMeeting GeneratedMeeting::decode(const JsonReader& object) {
  // Values fill the members by position. Notes and decisions have the same type, so swapping them
  // would still compile and mix up the two sections.
  return {object.required<std::vector<std::string>>("notes"),
          object.required<std::vector<std::string>>("decisions"),
          object.required<std::vector<GeneratedMeetingAction>>("actions")};
}

void GeneratedMeeting::encode(JsonWriter& object) const {
  object.put("notes", notes);
  object.put("decisions", decisions);
  object.put("actions", actions);
}

} // namespace orv::OnDeviceStyler
