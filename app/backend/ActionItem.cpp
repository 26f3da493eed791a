/*
 * Reads and writes one follow-up item, with the member names in snake case on the JSON side.
 * Decoding sends the three enumerated members through lenientCase, so new wording from the backend
 * cannot fail an item, while the other members go straight to the reader. Encoding writes the
 * stored values, so defaults filled in at decode appear in the output.
 */
#include "app/backend/ActionItem.h"

#include "base/TextFolding.h"

namespace orv {
namespace {

// Lower-cased, then matched exactly; an unknown text takes the fallback. Not text still fails.
template <class E> E lenientCase(const JsonReader& r, std::string_view key, E fallback) {
  auto text = r.optional<std::string>(key);
  if (!text)
    return fallback;
  // Lower-casing comes first because fromRawValue matches exactly: "HIGH" becomes "high" and gives
  // Priority::high, while "urgent" matches no case and gives the fallback, Priority::normal. The
  // unmatched text is not kept.
  return fromRawValue<E>(TextFolding::lowercased(*text)).value_or(fallback);
}

} // namespace

ActionItem ActionItem::decode(const JsonReader& r) {
  ActionItem v;
  v.id = r.required<int64_t>("id");
  v.noteId = r.required<int64_t>("note_id");
  v.noteTitle = r.optionalOr<std::string>("note_title", "");
  v.title = r.required<std::string>("title");
  v.detail = r.optionalOr<std::string>("detail", "");
  v.who = r.optionalOr<std::string>("who", "");
  v.owner = r.optionalOr<std::string>("owner", "");
  v.ownerRole = lenientCase(r, "owner_role", OwnerRole::other);
  v.whenHint = r.optionalOr<std::string>("when_hint", "");
  // Stays optional, so an absent date remains distinct from an empty one; `noteTitle` and the
  // other defaulted texts lose that difference.
  v.dueDate = r.optional<std::string>("due_date");
  v.priority = lenientCase(r, "priority", Priority::normal);
  v.kind = lenientCase(r, "kind", Kind::task);
  v.app = r.optional<std::string>("app");
  v.needsFile = r.optionalOr<bool>("needs_file", false);
  v.quote = r.optionalOr<std::string>("quote", "");
  v.confidence = r.optionalOr<double>("confidence", 1.0);
  v.doneAt = r.optional<std::string>("done_at");
  v.dismissedAt = r.optional<std::string>("dismissed_at");
  v.createdAt = r.optionalOr<std::string>("created_at", "");
  return v;
}

void ActionItem::encode(JsonWriter& w) const {
  w.put("id", id);
  w.put("note_id", noteId);
  w.put("note_title", noteTitle);
  w.put("title", title);
  w.put("detail", detail);
  w.put("who", who);
  w.put("owner", owner);
  w.put("owner_role", ownerRole);
  w.put("when_hint", whenHint);
  w.put("due_date", dueDate);
  w.put("priority", priority);
  w.put("kind", kind);
  w.put("app", app);
  w.put("needs_file", needsFile);
  w.put("quote", quote);
  w.put("confidence", confidence);
  w.put("done_at", doneAt);
  w.put("dismissed_at", dismissedAt);
  w.put("created_at", createdAt);
}

} // namespace orv
