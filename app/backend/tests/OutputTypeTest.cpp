/*
 * Walks through all OutputType cases to check that each raw value converts back to its own case
 * and has a display name, then checks chosen names and the JSON form, which is the raw value.
 */
#include "app/backend/OutputType.h"
#include "base/StrictJson.h"

#include <gtest/gtest.h>

#include <set>

using namespace orv;

TEST(OutputType, RawValuesAreExactAndDisplayNamesAreTheirOwn) {
  const auto all = allCases<OutputType>();
  ASSERT_EQ(all.size(), 35u);
  EXPECT_EQ(all.front(), OutputType::appraisalSummary);
  EXPECT_EQ(all.back(), OutputType::crmNote);
  std::set<std::string_view> raw;
  for (auto type : all) {
    EXPECT_EQ(fromRawValue<OutputType>(rawValue(type)), type);
    EXPECT_FALSE(displayName(type).empty()) << rawValue(type);
    raw.insert(rawValue(type));
  }
  // A set drops duplicates, so 35 entries mean that no two cases share a raw value. Adding a case
  // means changing both counts.
  EXPECT_EQ(raw.size(), 35u);
  // Matching is exact: wrong case, camel case, a trailing space or a mere prefix finds nothing.
  for (const char* text : {"Email", "calendarEvent", "calendar_event ", "", "crm"})
    EXPECT_FALSE(fromRawValue<OutputType>(text)) << text;

  const std::pair<OutputType, const char*> names[] = {
      {OutputType::propertyFollowUp, "Follow-up Email"},
      {OutputType::quoteEstimate, "Quote Notes"},
      {OutputType::calendarEvent, "Calendar Event"},
      {OutputType::crmNote, "CRM Note"},
      {OutputType::email, "Email"},
  };
  for (auto [type, name] : names)
    EXPECT_EQ(displayName(type), name);
  EXPECT_EQ(id(OutputType::taskReminder), "task_reminder");

  EXPECT_EQ(*decodeJson<OutputType>(std::string_view(R"("clean_note")")), OutputType::cleanNote);
  EXPECT_FALSE(decodeJson<OutputType>(std::string_view(R"("Clean Note")")));
  EXPECT_EQ(toJson(OutputType::quickList), "quick_list");
}
