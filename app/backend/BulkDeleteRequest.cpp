/*
 * Carries the list of note ids to and from JSON; the list is required but may be empty.
 */
#include "app/backend/BulkDeleteRequest.h"

namespace orv {

BulkDeleteRequest BulkDeleteRequest::decode(const JsonReader& r) {
  BulkDeleteRequest v;
  v.note_ids = r.required<std::vector<int64_t>>("note_ids");
  return v;
}

void BulkDeleteRequest::encode(JsonWriter& w) const {
  w.put("note_ids", note_ids);
}

} // namespace orv
