/*
 * Converts a proposed question to and from JSON; all three keys are required, so a missing
 * isExternalEffect is not taken as false.
 */
#include "common/MeetingWireQuestion.h"

namespace orv {

MeetingWireQuestion MeetingWireQuestion::decode(const JsonReader& r) {
  MeetingWireQuestion v;
  v.id = r.required<std::string>("id");
  v.text = r.required<std::string>("text");
  v.isExternalEffect = r.required<bool>("isExternalEffect");
  return v;
}

void MeetingWireQuestion::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("text", text);
  w.put("isExternalEffect", isExternalEffect);
}

} // namespace orv
