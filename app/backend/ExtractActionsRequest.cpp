/*
 * Carries one time zone name as JSON; decode overwrites the current zone that construction filled
 * in.
 */
#include "app/backend/ExtractActionsRequest.h"

namespace orv {

ExtractActionsRequest ExtractActionsRequest::decode(const JsonReader& r) {
  ExtractActionsRequest v;
  v.timezone = r.required<std::string>("timezone");
  return v;
}

void ExtractActionsRequest::encode(JsonWriter& w) const {
  w.put("timezone", timezone);
}

} // namespace orv
