/*
 * Carries the single delete reply to and from JSON; its one member, the message, is required.
 */
#include "app/backend/DeleteNoteResponse.h"

namespace orv {

DeleteNoteResponse DeleteNoteResponse::decode(const JsonReader& r) {
  DeleteNoteResponse v;
  v.message = r.required<std::string>("message");
  return v;
}

void DeleteNoteResponse::encode(JsonWriter& w) const {
  w.put("message", message);
}

} // namespace orv
