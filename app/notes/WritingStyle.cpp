/*
 * Maps a writing style to and from one JSON object, the fingerprint nested in it through its own
 * decode and encode.
 */
#include "app/notes/WritingStyle.h"

namespace orv {

WritingStyle WritingStyle::decode(const JsonReader& r) {
  WritingStyle v;
  // The id must be a UUID, not just any text. No key is optional here, so a missing one fails the
  // style.
  v.id = requiredUUID(r, "id");
  v.name = r.required<std::string>("name");
  v.samples = r.required<std::vector<std::string>>("samples");
  v.fingerprint = r.required<StyleFingerprint>("fingerprint");
  v.editHistory = r.required<std::vector<EditDelta>>("editHistory");
  v.appliesTo = r.required<std::vector<OutputType>>("appliesTo");
  v.isDefault = r.required<bool>("isDefault");
  return v;
}

void WritingStyle::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("name", name);
  w.put("samples", samples);
  w.put("fingerprint", fingerprint);
  w.put("editHistory", editHistory);
  w.put("appliesTo", appliesTo);
  w.put("isDefault", isDefault);
}

} // namespace orv
