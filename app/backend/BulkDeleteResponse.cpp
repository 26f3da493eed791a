/*
 * Carries the bulk delete reply to and from JSON; both members are required, and the count is kept
 * as sent.
 */
#include "app/backend/BulkDeleteResponse.h"

namespace orv {

BulkDeleteResponse BulkDeleteResponse::decode(const JsonReader& r) {
  BulkDeleteResponse v;
  v.message = r.required<std::string>("message");
  v.deletedCount = r.required<int64_t>("deleted_count");
  return v;
}

void BulkDeleteResponse::encode(JsonWriter& w) const {
  w.put("message", message);
  w.put("deleted_count", deletedCount);
}

} // namespace orv
