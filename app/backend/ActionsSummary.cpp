/*
 * Reads and writes the four due-date groups together with their counts. Decoding fills the lists
 * first, because the counts fall back to the list lengths when the reply has none.
 */
#include "app/backend/ActionsSummary.h"

namespace orv {

ActionsSummary::Counts ActionsSummary::Counts::decode(const JsonReader& r) {
  Counts c;
  // Once a "counts" object is given, all four numbers are required in it.
  c.today = r.required<int64_t>("today");
  c.overdue = r.required<int64_t>("overdue");
  c.later = r.required<int64_t>("later");
  c.undated = r.required<int64_t>("undated");
  return c;
}

void ActionsSummary::Counts::encode(JsonWriter& w) const {
  w.put("today", today);
  w.put("overdue", overdue);
  w.put("later", later);
  w.put("undated", undated);
}

ActionsSummary ActionsSummary::decode(const JsonReader& r) {
  ActionsSummary v;
  v.today = r.optionalOr<std::vector<ActionItem>>("today", {});
  v.overdue = r.optionalOr<std::vector<ActionItem>>("overdue", {});
  v.later = r.optionalOr<std::vector<ActionItem>>("later", {});
  v.undated = r.optionalOr<std::vector<ActionItem>>("undated", {});
  // Given counts are taken as sent and not compared with the lists. Without them, lists of 2, 0, 1
  // and 0 items give {2, 0, 1, 0}; the order must follow the declaration order in Counts.
  if (auto counts = r.optional<Counts>("counts"))
    v.counts = *counts;
  else
    v.counts = {int64_t(v.today.size()), int64_t(v.overdue.size()), int64_t(v.later.size()),
                int64_t(v.undated.size())};
  return v;
}

void ActionsSummary::encode(JsonWriter& w) const {
  w.put("today", today);
  w.put("overdue", overdue);
  w.put("later", later);
  w.put("undated", undated);
  w.put("counts", counts);
}

} // namespace orv
