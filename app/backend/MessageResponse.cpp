/*
 * Maps the acknowledgement to and from JSON, where its one key, "message", is required.
 */
#include "app/backend/MessageResponse.h"

namespace orv {

MessageResponse MessageResponse::decode(const JsonReader& r) {
  MessageResponse v;
  v.message = r.required<std::string>("message");
  return v;
}

void MessageResponse::encode(JsonWriter& w) const {
  w.put("message", message);
}

} // namespace orv
