/*
 * Maps the reply to and from JSON; the nested note is required and follows Note's own key rules.
 */
#include "app/backend/NoteResponse.h"

namespace orv {

NoteResponse NoteResponse::decode(const JsonReader& r) {
  NoteResponse v;
  v.message = r.required<std::string>("message");
  v.note = r.required<Note>("note");
  return v;
}

void NoteResponse::encode(JsonWriter& w) const {
  w.put("message", message);
  w.put("note", note);
}

} // namespace orv
