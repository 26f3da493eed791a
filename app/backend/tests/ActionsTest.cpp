/*
 * Pins down how action items, their lists and the extract request are read from and written to
 * JSON. The item() text supplies a valid base to which tests add members. roundTrip and encoded
 * cover what is accepted and written back, expectFailures the kind and place of each refusal.
 */
#include "app/backend/ActionItem.h"
#include "app/backend/ActionsResponse.h"
#include "app/backend/ActionsSummary.h"
#include "app/backend/ExtractActionsRequest.h"

#include "WireTestSupport.h"

#include <cstdlib>

using namespace orv;
using namespace orv::test;
using Kind = DecodeError::Kind;

namespace {
// Holds the three required members only; extra goes in before the closing brace and so has to
// start with a comma.
std::string item(const std::string& extra = "") {
  return R"({"id":1,"note_id":7,"title":"Send deck")" + extra + "}";
}
} // namespace

TEST(ActionItem, DefaultsForAbsentOrNullMembers) {
  auto a = roundTrip<ActionItem>(item());
  EXPECT_EQ(a.noteTitle, "");
  EXPECT_EQ(a.ownerRole, ActionItem::OwnerRole::other);
  EXPECT_EQ(a.priority, ActionItem::Priority::normal);
  EXPECT_EQ(a.kind, ActionItem::Kind::task);
  EXPECT_FALSE(a.needsFile);
  EXPECT_EQ(a.confidence, 1.0);
  EXPECT_FALSE(a.dueDate || a.app || a.doneAt || a.dismissedAt);
  auto j = encoded(a);
  // Optional members without a value are left out when written, while the others are written with
  // their defaults even though the input lacked them.
  for (const char* key : {"app", "due_date", "done_at", "dismissed_at"})
    EXPECT_FALSE(j.contains(key)) << key;
  for (const char* key : {"note_title", "detail", "who", "owner", "owner_role", "when_hint",
                          "priority", "kind", "needs_file", "quote", "confidence", "created_at"})
    EXPECT_TRUE(j.contains(key)) << key;

  // null counts as absent and gives the default 1.0, but an explicit 0 is kept, so zero must not
  // be taken for a missing value.
  EXPECT_EQ(decodeJson<ActionItem>(item(R"(,"confidence":null,"quote":null)"))->confidence, 1.0);
  EXPECT_EQ(decodeJson<ActionItem>(item(R"(,"confidence":0)"))->confidence, 0.0);
  roundTrip<ActionItem>(item(R"(,"note_title":"N","detail":"d","who":"Bo","owner":"me",
      "owner_role":"me","when_hint":"tomorrow","due_date":"2025-03-05","priority":"high",
      "kind":"email","app":"Gmail","needs_file":true,"quote":"q","confidence":0.25,
      "done_at":"x","dismissed_at":"y","created_at":"z")"));
}

TEST(ActionItem, EnumerationsReadLenientlyFromJsonOnly) {
  struct Case {
    const char* member;
    ActionItem::Priority priority;
    ActionItem::Kind kind;
    ActionItem::OwnerRole role;
  };
  using P = ActionItem::Priority;
  using K = ActionItem::Kind;
  using R = ActionItem::OwnerRole;
  // Case is ignored and an unknown or empty word falls back to the member's default: HIGH reads as
  // high, urgent as normal. Each row names all three values, so a change in one member cannot go
  // unnoticed in the others.
  const Case cases[] = {
      {R"(,"priority":"HIGH")", P::high, K::task, R::other},
      {R"(,"priority":"urgent")", P::normal, K::task, R::other},
      {R"(,"priority":"Low")", P::low, K::task, R::other},
      {R"(,"kind":"Email")", P::normal, K::email, R::other},
      {R"(,"kind":"reminder")", P::normal, K::task, R::other},
      {R"(,"kind":"CALENDAR")", P::normal, K::calendar, R::other},
      {R"(,"owner_role":"Me")", P::normal, K::task, R::me},
      {R"(,"owner_role":"")", P::normal, K::task, R::other},
  };
  for (const auto& c : cases) {
    auto a = decodeJson<ActionItem>(item(c.member));
    ASSERT_TRUE(a) << c.member;
    EXPECT_EQ(a->priority, c.priority) << c.member;
    EXPECT_EQ(a->kind, c.kind) << c.member;
    EXPECT_EQ(a->ownerRole, c.role) << c.member;
  }
  // Raw values match exactly, so the leniency belongs to the JSON reading alone.
  EXPECT_FALSE(fromRawValue<ActionItem::Priority>("HIGH"));
  EXPECT_EQ(fromRawValue<ActionItem::Kind>("file"), ActionItem::Kind::file);
}

TEST(ActionItem, StrictnessFailsTheItemAndTheReply) {
  // Columns are input, kind, path and detail, which is the missing key or the expected type. A
  // missing key is reported with the path of the object that lacks it, here the empty top level.
  expectFailures<ActionItem>({
      {R"({"note_id":7,"title":"t"})", Kind::keyNotFound, "", "id"},
      {R"({"id":1,"title":"t"})", Kind::keyNotFound, "", "note_id"},
      {R"({"id":1,"note_id":7})", Kind::keyNotFound, "", "title"},
      {item(R"(,"priority":1)"), Kind::typeMismatch, "priority", "String"},
      {item(R"(,"needs_file":"yes")"), Kind::typeMismatch, "needs_file", "Bool"},
      {item(R"(,"detail":3)"), Kind::typeMismatch, "detail", "String"},
      {item(R"(,"confidence":"high")"), Kind::typeMismatch, "confidence", "Double"},
  });
  roundTrip<ActionsResponse>(R"({"actions":[)" + item() + "," + item() + "]}");
  // One bad item refuses the whole reply; actions.1 is the second item, as indexes start at 0.
  expectFailures<ActionsResponse>({
      {"{}", Kind::keyNotFound, "", "actions"},
      {R"({"actions":[)" + item() + R"(,{"id":2,"note_id":7}]})", Kind::keyNotFound, "actions.1",
       "title"},
  });
}

TEST(ActionsSummary, ListsAndCounts) {
  auto empty = roundTrip<ActionsSummary>("{}");
  EXPECT_TRUE(empty.today.empty() && empty.undated.empty());
  EXPECT_EQ(empty.counts, (ActionsSummary::Counts{0, 0, 0, 0}));
  auto computed = decodeJson<ActionsSummary>(R"({"today":[)" + item() + "," + item() +
                                             R"(],"later":[)" + item() + R"(],"overdue":null})");
  ASSERT_TRUE(computed);
  // Without given counts they are the list lengths, in the order today, overdue, later, undated:
  // two items, a null list as 0, one item, an absent list as 0.
  EXPECT_EQ(computed->counts, (ActionsSummary::Counts{2, 0, 1, 0}));
  auto given =
      roundTrip<ActionsSummary>(R"({"counts":{"today":5,"overdue":1,"later":0,"undated":2}})");
  EXPECT_EQ(given.counts, (ActionsSummary::Counts{5, 1, 0, 2}));
  expectFailures<ActionsSummary>({
      {R"({"counts":{"today":5,"overdue":1,"undated":2}})", Kind::keyNotFound, "counts", "later"},
  });
}

TEST(ExtractActionsRequest, CarriesOnlyTheCurrentZone) {
  const char* saved = std::getenv("TZ");
  // Copied, because the setenv below may invalidate the pointer from getenv.
  std::string savedValue = saved ? saved : "";
  setenv("TZ", "America/Chicago", 1);
  ExtractActionsRequest request;
  if (saved)
    setenv("TZ", savedValue.c_str(), 1);
  else
    unsetenv("TZ");
  // TZ is already restored, so Chicago here shows that the zone was taken when the request was
  // constructed.
  EXPECT_EQ(encoded(request), nlohmann::json::parse(R"({"timezone":"America/Chicago"})"));
  roundTrip<ExtractActionsRequest>(R"({"timezone":"UTC"})");
  expectFailures<ExtractActionsRequest>({{"{}", Kind::keyNotFound, "", "timezone"}});
}
