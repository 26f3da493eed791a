/*
 * Reads and writes a template as a JSON object, with the same five keys in both directions.
 */
#include "app/notes/recording/NoteTemplate.h"

#include "app/notes/EditDelta.h"

namespace orv {

NoteTemplate NoteTemplate::decode(const JsonReader& r) {
  NoteTemplate v;
  v.id = requiredUUID(r, "id");
  v.name = r.required<std::string>("name");
  v.prompt = r.required<std::string>("prompt");
  v.category = r.required<std::string>("category");
  v.createdAt = r.required<double>("createdAt");
  return v;
}

void NoteTemplate::encode(JsonWriter& w) const {
  // Written as it stands, with no check here, so an id that is not a UUID would surface only in
  // `decode`.
  w.put("id", id);
  w.put("name", name);
  w.put("prompt", prompt);
  w.put("category", category);
  w.put("createdAt", createdAt);
}

} // namespace orv
