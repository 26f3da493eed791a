/*
 * Tests how User and PocketType are read from JSON, written back and turned into text for display.
 * User goes through the shared wire helpers for decoding and through a table for its name rules.
 * PocketType is checked as a raw value, as JSON and as a display name, where one case takes its
 * name from a SettingsStore that the test changes step by step.
 */
#include "app/backend/User.h"
#include "app/backend/PocketType.h"
#include "base/SettingsStore.h"

#include "WireTestSupport.h"

#include <filesystem>
#include <unistd.h>

using namespace orv;
using namespace orv::test;
using Kind = DecodeError::Kind;

// The unknown key "extra" in the body must not make decoding fail.
TEST(User, DecodesRoundTripsAndFailsStrictly) {
  auto user = roundTrip<User>(R"({"id":5,"email":"ann@example.com","name":"Ann Lee",
      "created_at":"2025-01-01T00:00:00Z","primary_pocket":"email","onboarding_complete":true,
      "privacy_mode":false,"email_verified":false,"email_verification_deadline":"2025-01-08T00:00:00Z",
      "is_admin":null,"extra":1})");
  EXPECT_EQ(user.privacyMode, false);
  // A null is_admin reads as not set, and encoding leaves the key out instead of writing null.
  EXPECT_FALSE(user.isAdmin);
  EXPECT_FALSE(encoded(user).contains("is_admin"));
  // Nothing is coerced: "5" is no Int64, "true" is no Bool and neither is 1. A missing key is
  // reported with the path of its parent, which is empty at the top level, while a null or a wrong
  // type is reported with the path of the key itself.
  expectFailures<User>({
      {R"({"id":5,"email":"a@b"})", Kind::keyNotFound, "", "created_at"},
      {R"({"id":5,"email":null,"created_at":"c"})", Kind::valueNotFound, "email", "String"},
      {R"({"id":"5","email":"a","created_at":"c"})", Kind::typeMismatch, "id", "Int64"},
      {R"({"id":5,"email":"a","created_at":"c","onboarding_complete":"true"})", Kind::typeMismatch,
       "onboarding_complete", "Bool"},
      {R"({"id":5,"email":"a","created_at":"c","is_admin":1})", Kind::typeMismatch, "is_admin",
       "Bool"},
  });
}

TEST(User, DisplayNameAndInitials) {
  using S = std::optional<std::string>;
  struct Case {
    S name;
    std::string email, displayName, initials;
  };
  // The initials fit a split at every single space that keeps empty pieces and uses the first two:
  // "ann  lee" gives "ann" and "", hence "A", while " lee" gives "" and "lee", hence "L". An empty
  // name is still shown as it is, but its initials come from the email. Some literals are broken
  // after a hex escape because a following e would be read as one more hex digit.
  const Case cases[] = {
      {std::nullopt, "ann.lee@example.com", "ann.lee", "A"},
      {"", "zed@example.com", "", "Z"},
      {"ann marie lee", "a@b", "ann marie lee", "AM"},
      {"ann", "x@b", "ann", "A"},
      {"ann  lee", "x@b", "ann  lee", "A"},
      {" lee", "x@b", " lee", "L"},
      {"   ", "x@b", "   ", ""},
      {std::nullopt, "no-at-sign", "no-at-sign", "N"},
      {std::nullopt, "", "", ""},
      {"\xC3\xA9lise stra\xC3\x9F"
       "e",
       "x@b",
       "\xC3\xA9lise stra\xC3\x9F"
       "e",
       "\xC3\x89S"},
      {"e\xCC\x81mile zoe", "x@b", "e\xCC\x81mile zoe", "E\xCC\x81Z"}, // a whole grapheme
      {"\xC3\x9F"
       "x",
       "x@b",
       "\xC3\x9F"
       "x",
       "SS"},
  };
  for (const auto& c : cases) {
    // A new User for each row keeps a name or email from carrying over to the next.
    User u;
    u.name = c.name;
    u.email = c.email;
    EXPECT_EQ(u.displayName(), c.displayName) << c.email;
    EXPECT_EQ(u.initials(), c.initials) << c.name.value_or("-");
  }
}

TEST(PocketType, RawValuesDisplayNamesAndJson) {
  // The count and both ends are fixed, so adding, dropping or moving a case at either end fails
  // here.
  const auto all = allCases<PocketType>();
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all.front(), PocketType::email);
  EXPECT_EQ(all.back(), PocketType::custom);
  for (auto kind : all)
    EXPECT_EQ(fromRawValue<PocketType>(rawValue(kind)), kind);
  // Near misses in case, spacing and number must all be refused, since matching is exact.
  for (const char* text : {"Meeting", " meeting", "meetings", "", "EMAIL"})
    EXPECT_FALSE(fromRawValue<PocketType>(text)) << text;
  EXPECT_EQ(id(PocketType::social), "social");

  EXPECT_FALSE(decodeJson<PocketType>(std::string_view(R"("Email")")));
  EXPECT_EQ(*decodeJson<PocketType>(std::string_view(R"("email")")), PocketType::email);
  EXPECT_EQ(toJson(PocketType::meeting), "meeting");

  // The process id in the path keeps test processes that run at the same time out of each other's
  // settings.
  auto file = std::filesystem::temp_directory_path() /
              ("orv-pocket-" + std::to_string(::getpid())) / "settings.json";
  SettingsStore settings(file);
  const std::pair<PocketType, const char*> fixed[] = {
      {PocketType::email, "Email"},   {PocketType::text, "Text"},
      {PocketType::list, "List"},     {PocketType::note, "Note"},
      {PocketType::social, "Social"}, {PocketType::meeting, "Meeting"}};
  for (auto [kind, name] : fixed)
    EXPECT_EQ(displayName(kind, settings), name);
  EXPECT_EQ(displayName(PocketType::custom, settings), "My Workflow");
  // A stored empty name counts as set and is shown empty; the default returns only once the key is
  // removed.
  settings.set("customWorkflowName", std::string(""));
  EXPECT_EQ(displayName(PocketType::custom, settings), "");
  settings.set("customWorkflowName", std::string("  Pitch deck "));
  EXPECT_EQ(displayName(PocketType::custom, settings), "  Pitch deck ");
  settings.remove("customWorkflowName");
  EXPECT_EQ(displayName(PocketType::custom, settings), "My Workflow");
  std::filesystem::remove_all(file.parent_path());
}
