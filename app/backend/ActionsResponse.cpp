/*
 * Wraps the list of action items for JSON; "actions" must be present, though it may be an empty
 * list.
 */
#include "app/backend/ActionsResponse.h"

namespace orv {

ActionsResponse ActionsResponse::decode(const JsonReader& r) {
  ActionsResponse v;
  v.actions = r.required<std::vector<ActionItem>>("actions");
  return v;
}

void ActionsResponse::encode(JsonWriter& w) const {
  w.put("actions", actions);
}

} // namespace orv
