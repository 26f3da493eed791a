/*
 * Maps the list reply to and from the required "notes" array, keeping its order.
 */
#include "app/backend/NotesResponse.h"

namespace orv {

NotesResponse NotesResponse::decode(const JsonReader& r) {
  NotesResponse v;
  v.notes = r.required<std::vector<Note>>("notes");
  return v;
}

void NotesResponse::encode(JsonWriter& w) const {
  w.put("notes", notes);
}

} // namespace orv
