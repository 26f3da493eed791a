// What a detected event's text fields mean as dates and lines, per time zone.
#include "app/backend/CalendarExtractionResponse.h"
#include "app/integrations/ExtractedCalendarEventDates.h"

#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <cstdlib>
#include <ctime>

using namespace orv;

namespace {

// A UTC moment written as numbers, for the expected columns.
std::optional<WallTime> utcAt(int year, int month, int day, int hour, int minute) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  return std::chrono::system_clock::from_time_t(::timegm(&fields));
}

ExtractedCalendarEvent eventFrom(const std::string& json) {
  auto decoded = decodeJson<ExtractedCalendarEvent>(std::string_view(json));
  EXPECT_TRUE(decoded) << json;
  return decoded ? *decoded : ExtractedCalendarEvent{};
}

class CalendarEventDates : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    savedZone_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    savedLocale_ = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
  }
  void TearDown() override {
    if (savedZone_)
      ::setenv("TZ", savedZone_->c_str(), 1);
    else
      ::unsetenv("TZ");
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(savedLocale_, status);
  }

private:
  std::optional<std::string> savedZone_;
  icu::Locale savedLocale_;
};

} // namespace

TEST_F(CalendarEventDates, DecodingFillsTheDefaultsAndNeedsTheThreeTexts) {
  auto only = decodeJson<CalendarExtractionResponse>(std::string_view(
      R"({"events":[{"title":"Lunch","date":"2026-03-05","startTime":"12:00","x":1}]})"));
  ASSERT_TRUE(only);
  EXPECT_FALSE(only->hasEvents);
  ASSERT_EQ(only->events.size(), 1u);
  EXPECT_EQ(only->events[0].duration, 60);
  EXPECT_FALSE(only->events[0].endTime);
  EXPECT_TRUE(only->events[0].attendees.empty());

  const auto nulls = eventFrom(R"({"title":"T","date":"2026-03-05","startTime":"09:00",
      "duration":null,"endTime":null,"attendees":null,"location":null,"notes":null})");
  EXPECT_EQ(nulls.duration, 60);
  EXPECT_NE(eventFrom(R"({"title":"T","date":"d","startTime":"s"})").id, nulls.id);

  EXPECT_FALSE(decodeJson<CalendarExtractionResponse>(
      std::string_view(R"({"hasEvents":true,"events":[{"date":"2026-03-05","startTime":"9"}]})")));
  EXPECT_FALSE(decodeJson<CalendarExtractionResponse>(std::string_view(
      R"({"events":[{"title":"T","date":"2026-03-05","startTime":"09:00","duration":"30"}]})")));
}

TEST_F(CalendarEventDates, StartEndAndTimeLinePerZone) {
  struct Row {
    const char* zone;
    std::string json;
    std::optional<WallTime> start, end;
    std::string displayTime;
  } rows[] = {
      {"Europe/Berlin", R"({"title":"T","date":"2026-03-05","startTime":"09:00","duration":30})",
       utcAt(2026, 3, 5, 8, 0), utcAt(2026, 3, 5, 8, 30), "09:00 \u2013 09:30"},
      {"America/New_York", R"({"title":"T","date":"2026-03-05","startTime":"09:00","duration":90})",
       utcAt(2026, 3, 5, 14, 0), utcAt(2026, 3, 5, 15, 30), "09:00 \u2013 10:30"},
      {"Asia/Tokyo", R"({"title":"T","date":"2026-03-05","startTime":"09:00","duration":null})",
       utcAt(2026, 3, 5, 0, 0), utcAt(2026, 3, 5, 1, 0), "09:00 \u2013 10:00"},
      // The given end wins over the duration.
      {"UTC",
       R"({"title":"T","date":"2026-03-05","startTime":"09:00","endTime":"10:15","duration":30})",
       utcAt(2026, 3, 5, 9, 0), utcAt(2026, 3, 5, 10, 15), "09:00 \u2013 10:15"},
      // An end before the start stays on the same day.
      {"UTC", R"({"title":"T","date":"2026-03-05","startTime":"23:00","endTime":"01:00"})",
       utcAt(2026, 3, 5, 23, 0), utcAt(2026, 3, 5, 1, 0), "23:00 \u2013 01:00"},
      // An unreadable end is no end at all; the raw texts still make the line.
      {"UTC", R"({"title":"T","date":"2026-03-05","startTime":"09:00","endTime":"soon"})",
       utcAt(2026, 3, 5, 9, 0), std::nullopt, "09:00 \u2013 soon"},
      {"UTC", R"({"title":"T","date":"2026-03-05","startTime":"3pm"})", std::nullopt, std::nullopt,
       "3pm (60 min)"},
      {"UTC", R"({"title":"T","date":"2026-03-05","startTime":"09:00x","duration":45})",
       std::nullopt, std::nullopt, "09:00x (45 min)"},
      {"UTC", R"({"title":"T","date":"2026-02-30","startTime":"09:00"})", std::nullopt,
       std::nullopt, "09:00 (60 min)"},
      // 90 minutes of elapsed time across the spring-forward hour end at 04:00 local.
      {"America/New_York", R"({"title":"T","date":"2026-03-08","startTime":"01:30","duration":90})",
       utcAt(2026, 3, 8, 6, 30), utcAt(2026, 3, 8, 8, 0), "01:30 \u2013 04:00"},
      // A duration far beyond the clock's range gives no end rather than a wrapped one.
      {"UTC",
       R"({"title":"T","date":"2026-03-05","startTime":"09:00","duration":9223372036854775807})",
       utcAt(2026, 3, 5, 9, 0), std::nullopt, "09:00 (9223372036854775807 min)"},
  };
  for (const auto& row : rows) {
    ::setenv("TZ", row.zone, 1);
    const auto event = eventFrom(row.json);
    EXPECT_EQ(ExtractedCalendarEventDates::startDate(event), row.start) << row.zone << row.json;
    EXPECT_EQ(ExtractedCalendarEventDates::endDate(event), row.end) << row.zone << row.json;
    EXPECT_EQ(ExtractedCalendarEventDates::displayTime(event), row.displayTime) << row.json;
  }
}

TEST_F(CalendarEventDates, DateLineIsTheLocaleMediumDateOrTheRawTexts) {
  ::setenv("TZ", "Pacific/Auckland", 1);
  const auto readable = eventFrom(R"({"title":"T","date":"2026-03-05","startTime":"23:30"})");
  EXPECT_EQ(ExtractedCalendarEventDates::displayDate(readable), "Mar 5, 2026");
  const auto unreadable = eventFrom(R"({"title":"T","date":"2026-03-05","startTime":"3pm"})");
  EXPECT_EQ(ExtractedCalendarEventDates::displayDate(unreadable), "2026-03-05 at 3pm");
}
