// The catalogues behind the customise sheet: the roles' quick picks and the stored templates.
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/notes/recording/TemplateManager.h"
#include "app/notes/recording/UserRole.h"
#include "base/SettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

using namespace orv;
using T = OutputType;

namespace {

using Picks = std::array<OutputType, 5>;

TEST(UserRole, TheStoredRoleChoosesTheQuickPicks) {
  // Clean note comes second here, ahead of meeting minutes, because it is one of this role's own
  // two types; as a general type it would stand fourth.
  const Picks otherPicks{T::email, T::cleanNote, T::meetingMinutes, T::quickList, T::taskReminder};
  struct Case {
    std::optional<std::string> stored;
    UserRole role;
    Picks picks;
  };
  // The raw values must match exactly: a capital letter or a space in place of the underscore
  // gives `other`, as do an empty text and no value at all.
  const std::vector<Case> cases = {
      {std::nullopt, UserRole::other, otherPicks},
      {"", UserRole::other, otherPicks},
      {"Real_estate", UserRole::other, otherPicks},
      {"real estate", UserRole::other, otherPicks},
      {"other", UserRole::other, otherPicks},
      {"real_estate",
       UserRole::realEstate,
       {T::appraisalSummary, T::openHomeReport, T::email, T::meetingMinutes, T::quickList}},
      {"sales",
       UserRole::sales,
       {T::prospectFollowUp, T::callSummary, T::email, T::meetingMinutes, T::quickList}},
      {"tradie",
       UserRole::tradie,
       {T::jobSiteLog, T::quoteFollowUp, T::email, T::meetingMinutes, T::quickList}},
      {"marketer",
       UserRole::marketer,
       {T::contentBrief, T::campaignDebrief, T::email, T::meetingMinutes, T::quickList}},
      {"lawyer",
       UserRole::lawyer,
       {T::caseNote, T::clientAdviceSummary, T::email, T::meetingMinutes, T::quickList}},
      {"consultant",
       UserRole::consultant,
       {T::consultingDebrief, T::workshopRecap, T::email, T::meetingMinutes, T::quickList}},
      {"executive",
       UserRole::executive,
       {T::executiveBrief, T::boardUpdate, T::email, T::meetingMinutes, T::quickList}},
  };
  // One store serves all the cases, so each case has to overwrite or remove the value left by the
  // one before it.
  auto settings = test::freshSettings();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(absent)"));
    if (c.stored)
      settings->set(userRoleKey, *c.stored);
    else
      settings->remove(userRoleKey);
    const UserRole role = currentUserRole(*settings);
    EXPECT_EQ(role, c.role);
    EXPECT_EQ(quickPicks(role), c.picks);
  }
  // A value of another type is no role either.
  settings->set(userRoleKey, int64_t(2));
  // The number 2 would be the index of `tradie` in the enum, so this also shows that a role is not
  // looked up by its position.
  EXPECT_EQ(currentUserRole(*settings), UserRole::other);
}

TEST(UserRole, BadgesAndTheTypesOwnNamesAndSymbols) {
  // These rows pin exact labels for some roles; the loop after them covers the whole enum, so a
  // newly added role without a label fails there.
  const std::pair<UserRole, std::optional<std::string_view>> badges[] = {
      {UserRole::realEstate, "Real Estate"}, {UserRole::tradie, "Tradie"},
      {UserRole::lawyer, "Legal"},           {UserRole::consultant, "Consulting"},
      {UserRole::other, std::nullopt},
  };
  for (auto [role, label] : badges)
    EXPECT_EQ(badgeLabel(role), label) << rawValue(role);
  for (UserRole role : allCases<UserRole>()) {
    if (role != UserRole::other)
      EXPECT_TRUE(badgeLabel(role) && !badgeLabel(role)->empty()) << rawValue(role);
  }

  EXPECT_EQ(fromRawValue<OutputType>("quote_estimate"), T::quoteEstimate);
  EXPECT_EQ(displayName(T::quoteEstimate), "Quote Notes");
  // The inner quotes belong to the JSON text. Decoding compares the raw value with its case, so
  // "Email" gives no type while "email" does.
  EXPECT_FALSE(decodeJson<OutputType>(std::string_view(R"("Email")")));
  EXPECT_EQ(*decodeJson<OutputType>(std::string_view(R"("email")")), T::email);

  // Every type has a symbol; five symbols are each shared by two types.
  std::map<std::string_view, int> uses;
  // Counts how many types use each symbol name, keyed by the name itself.
  for (T type : allCases<OutputType>()) {
    EXPECT_FALSE(symbolName(type).empty()) << rawValue(type);
    ++uses[symbolName(type)];
  }
  // Counts the symbols used by exactly two types. A third type on one of them would take it out of
  // the count and give 4, and a new pair would give 6, so adding a type may mean changing the
  // expected number.
  int shared = 0;
  for (auto [name, count] : uses)
    shared += count == 2;
  EXPECT_EQ(shared, 5);
  EXPECT_EQ(symbolName(T::workshopRecap), "rectangle.inset.filled.and.person.filled");
}

// --- Templates ---

// Seconds since 2001-01-01 00:00:00 UTC of a date at midnight UTC.
double referenceSeconds(int year, int month, int day) {
  // tm counts years from 1900 and months from 0, and timegm() reads the fields as UTC whatever the
  // machine's time zone. The subtraction moves the start from 1970 to 2001: 2001-01-02 gives
  // 86400, and 2024-01-01 gives 725760000.
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  return double(timegm(&tm)) - 978307200.0;
}

// Builds one complete stored template. The serial number goes into the last twelve digits of the
// id, so templates made in one run differ in id even when name and date are equal; 37 characters
// hold the 36 of a UUID and the closing zero.
nlohmann::json templateJson(const std::string& name, double createdAt) {
  static int serial = 0;
  char id[37];
  std::snprintf(id, sizeof id, "8F2C1A4E-5B6D-4E7F-9A0B-%012d", ++serial);
  return {{"id", id},
          {"name", name},
          {"prompt", "Summary:\n- points"},
          {"category", "Work"},
          {"createdAt", createdAt}};
}

// The stored list is a byte value, not a text value. The same JSON stored as text loads nothing,
// which one of the cases below checks.
SettingsStore::Bytes bytesOf(const std::string& text) {
  return {std::vector<uint8_t>(text.begin(), text.end())};
}

// Returns the template names a new manager gives for one stored value. The value is written before
// the manager is made, because a running manager does not pick up later writes.
std::vector<std::string> loadedNames(std::optional<SettingsStore::Value> stored) {
  auto settings = test::freshSettings();
  if (stored)
    settings->set(TemplateManager::storageKey, *stored);
  TemplateManager manager(*settings);
  std::vector<std::string> names;
  for (const auto& t : manager.templates())
    names.push_back(t.name);
  return names;
}

TEST(TemplateManager, LoadsTheStoredListWholeOrNotAtAll) {
  using Names = std::vector<std::string>;
  // The stored order is neither by date nor by name, so the expected june, new year, march can
  // come only from sorting by date, newest first.
  const auto three = nlohmann::json::array({templateJson("new year", referenceSeconds(2024, 1, 1)),
                                            templateJson("june", referenceSeconds(2025, 6, 1)),
                                            templateJson("march", referenceSeconds(2023, 3, 3))});
  // Each broken variant starts as a copy of the valid list. Here and in the invalid id just one of
  // three elements is bad, and the expected empty result shows that the two good ones are not kept
  // on their own.
  auto withoutCategory = three;
  withoutCategory[1].erase("category");
  auto isoDates = three;
  for (auto& t : isoDates)
    t["createdAt"] = "2024-01-01T00:00:00Z";
  auto badId = three;
  badId[2]["id"] = "not-a-uuid";
  // An unknown key does not count as damage: the template still loads.
  auto extraKey = nlohmann::json::array({templateJson("coloured", 10)});
  extraKey[0]["color"] = "#ff0000";

  struct Case {
    const char* name;
    std::optional<SettingsStore::Value> stored;
    Names expected;
  };
  const std::vector<Case> cases = {
      {"nothing stored", std::nullopt, {}},
      {"newest first", bytesOf(three.dump()), {"june", "new year", "march"}},
      {"one element without a category", bytesOf(withoutCategory.dump()), {}},
      {"ISO-8601 dates", bytesOf(isoDates.dump()), {}},
      {"an invalid UUID", bytesOf(badId.dump()), {}},
      {"an extra key", bytesOf(extraKey.dump()), {"coloured"}},
      {"a text value", std::string(three.dump()), {}},
      {"not JSON", bytesOf("[{"), {}},
      {"an object, not an array", bytesOf(three[0].dump()), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(loadedNames(c.stored), c.expected);
  }
}

TEST(TemplateManager, KeepsTheStoredOrderOfEqualDatesAndEveryField) {
  // Two templates share the date 5, so a sort that does not preserve the order of equals could
  // swap them; the one dated 1.5 must come last.
  auto list = nlohmann::json::array(
      {templateJson("first", 5), templateJson("second", 5), templateJson("older", 1.5)});
  // Stored in lower case and expected back in upper case below, so ids are brought to one form on
  // loading.
  list[0]["id"] = "8f2c1a4e-5b6d-4e7f-9a0b-00000000abcd";
  auto settings = test::freshSettings();
  settings->set(TemplateManager::storageKey, bytesOf(list.dump()));
  TemplateManager manager(*settings);
  // The checks below index up to element 2, so a shorter list has to end the test here.
  ASSERT_EQ(manager.templates().size(), 3u);
  const NoteTemplate& first = manager.templates()[0];
  EXPECT_EQ(first.name, "first");
  EXPECT_EQ(first.id, "8F2C1A4E-5B6D-4E7F-9A0B-00000000ABCD");
  EXPECT_EQ(first.prompt, "Summary:\n- points");
  EXPECT_EQ(first.category, "Work");
  EXPECT_EQ(manager.templates()[1].name, "second");
  EXPECT_EQ(manager.templates()[2].createdAt, 1.5);

  // Read once: a list written later is not seen by the running manager.
  settings->set(TemplateManager::storageKey, bytesOf("[]"));
  EXPECT_EQ(manager.templates().size(), 3u);
}

} // namespace
