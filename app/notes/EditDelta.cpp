/*
 * Reads and writes one edit record as JSON. Decoding and encoding use the same five keys, and
 * every field is required on reading.
 */
#include "app/notes/EditDelta.h"

#include "base/CanonicalUUID.h"

namespace orv {

std::string requiredUUID(const JsonReader& r, std::string_view key) {
  auto uuid = canonicalUUID(r.required<std::string>(key));
  // The field is known to exist here, because required came first. The reader built on it makes
  // the error name this key's path. The dereference below relies on dataCorrupted not returning.
  if (!uuid)
    JsonReader(*r.find(key), r.pathTo(key))
        .dataCorrupted("Attempted to decode UUID from invalid UUID string.");
  return *uuid;
}

EditDelta EditDelta::decode(const JsonReader& r) {
  EditDelta v;
  v.id = requiredUUID(r, "id");
  v.originalText = r.required<std::string>("originalText");
  v.editedText = r.required<std::string>("editedText");
  v.outputType = r.required<OutputType>("outputType");
  v.timestamp = r.required<double>("timestamp");
  return v;
}

void EditDelta::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("originalText", originalText);
  w.put("editedText", editedText);
  w.put("outputType", outputType);
  w.put("timestamp", timestamp);
}

} // namespace orv
