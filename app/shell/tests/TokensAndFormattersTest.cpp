/*
 * Pins the design tokens, text formatters, window sizing and enum raw values to exact results,
 * mostly as tables of input and expected output. The date tests pass in the date, the present
 * moment and the zone or locale, so they do not depend on the machine's clock or time zone.
 */
#include "app/design/AppColor.h"
#include "app/design/AppFont.h"
#include "app/design/ThemePreference.h"
#include "app/shell/DesktopWindowSizing.h"
#include "app/state/Formatters.h"
#include "app/state/SidebarItem.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orv;

namespace {
// timegm reads the fields as UTC whatever zone the machine is in, where mktime would shift them.
// The tm fields count years from 1900 and months from 0, so March 2026 goes in as 126 and 2.
WallTime utc(int y, int mo, int d, int h, int mi, int s = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi,
  tm.tm_sec = s;
  return std::chrono::system_clock::from_time_t(timegm(&tm));
}
// Channels are fractions such as 128/255, hence the small tolerance. A failure is reported at a
// line in this helper, so `what` has to tell which colour was meant.
void expectColor(const Rgba& c, double r, double g, double b, double a, const std::string& what) {
  EXPECT_NEAR(c.red, r, 1e-9) << what;
  EXPECT_NEAR(c.green, g, 1e-9) << what;
  EXPECT_NEAR(c.blue, b, 1e-9) << what;
  EXPECT_NEAR(c.alpha, a, 1e-9) << what;
}
} // namespace

// Eight characters read as alpha, red, green, blue. "#FF 00 00" has eight after the hash, but
// reading stops at the first space with 0x000000FF: blue 1 and alpha 0. In "0x123456" the prefix
// counts towards the eight, yet the value is 0x00123456, so alpha is 0 again.
TEST(ColorFromHex, FollowsTheTrimCountAndChannelRules) {
  struct Case {
    const char* text;
    double r, g, b, a;
  } cases[] = {
      {"#FF0000", 1, 0, 0, 1},
      {"FF0000", 1, 0, 0, 1},
      {"#80FF0000", 1, 0, 0, 128.0 / 255},
      {"#F00", 1, 0, 0, 1},
      {"  #0f0  ", 0, 1, 0, 1},
      {"#12345", 1.0 / 255, 1.0 / 255, 0, 1.0 / 255}, // five characters: fallback
      {"GGGGGG", 0, 0, 0, 1},                         // no digits, six characters
      {"#FF 00 00", 0, 0, 1, 0},                      // inner spaces stay; reads only FF
      {"", 1.0 / 255, 1.0 / 255, 0, 1.0 / 255},
      {"0x123456", 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 0}, // eight characters, ARGB
      {"#EF4444", 0xEF / 255.0, 0x44 / 255.0, 0x44 / 255.0, 1},
  };
  for (const auto& c : cases)
    expectColor(colorFromHex(c.text), c.r, c.g, c.b, c.a, c.text);
}

TEST(AppColor, DynamicColorsResolvePerAppearanceAndFixedOnesDoNot) {
  expectColor(AppColor::surface.resolved(false), 1, 1, 1, 1, "surface light");
  expectColor(AppColor::surface.resolved(true), 0.067, 0.067, 0.067, 1, "surface dark");
  expectColor(AppColor::border.resolved(false), 0.2, 0.239, 0.149, 0.1, "border light");
  expectColor(AppColor::border.resolved(true), 1, 1, 1, 0.1, "border dark");
  expectColor(AppColor::background.resolved(true), 0, 0, 0, 1, "background dark");
  EXPECT_EQ(AppColor::danger.light, AppColor::danger.dark);
  expectColor(AppColor::success.light, 0x22 / 255.0, 0xC5 / 255.0, 0x5E / 255.0, 1, "success");
  EXPECT_EQ(AppFont::body, AppFont::noteBody);
  EXPECT_EQ(AppFont::bodySemibold, AppFont::noteHeading);
  EXPECT_EQ(AppFont::pageTitle.size, 26);
}

// 3725 seconds are 62 * 60 + 5, so minutes run past 59. 65.9 loses its fraction and is not rounded
// to 1:06. Negative and non-finite input gives zero.
TEST(FormatDuration, TruncatesAndHasNoHourField) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{3725, "62:05"}, {65.9, "1:05"}, {0, "0:00"},   {59.99, "0:59"},   {60, "1:00"},
               {600, "10:00"},  {-3, "0:00"},   {NAN, "0:00"}, {INFINITY, "0:00"}};
  for (const auto& c : cases)
    EXPECT_EQ(formatDuration(c.seconds), c.text) << c.seconds;
}

// The year appears only when it differs from that of `now`, both taken in the given zone. In the
// Auckland row, 13 hours ahead of UTC, 23:30 becomes 12:30 pm on 1 January 2026, the year of
// `now`, so none is shown.
TEST(FormatDateTime, UsesNewZealandEnglishWithLowerCaseMarkers) {
  struct Case {
    WallTime date, now;
    const char* zone;
    const char* text;
  } cases[] = {
      {utc(2026, 3, 5, 14, 7), utc(2026, 7, 1, 0, 0), "UTC", "Thu 5 Mar, 2:07 pm"},
      {utc(2024, 12, 30, 9, 5), utc(2026, 7, 1, 0, 0), "UTC", "Mon 30 Dec 2024, 9:05 am"},
      {utc(2026, 1, 1, 0, 0), utc(2026, 1, 1, 0, 0), "UTC", "Thu 1 Jan, 12:00 am"},
      // Local year, not UTC year: 31 Dec 23:30 UTC is already next year in Auckland.
      {utc(2025, 12, 31, 23, 30), utc(2026, 6, 1, 0, 0), "Pacific/Auckland", "Thu 1 Jan, 12:30 pm"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(formatDateTime(c.date, c.now, c.zone), c.text);
}

TEST(FormatRelativeDate, UsesTheLargestUnitAndTreatsTheFutureAsNow) {
  auto now = utc(2026, 6, 15, 12, 0);
  using std::chrono::hours;
  using std::chrono::minutes;
  EXPECT_EQ(formatRelativeDate(now - hours(2), now, "en_US"), "2 hours ago");
  EXPECT_EQ(formatRelativeDate(now - minutes(5), now, "en_US"), "5 minutes ago");
  EXPECT_EQ(formatRelativeDate(now - hours(24 * 3), now, "en_US"), "3 days ago");
  EXPECT_EQ(formatRelativeDate(utc(2024, 6, 15, 12, 0), now, "en_US"), "2 years ago");
  EXPECT_EQ(formatRelativeDate(now + minutes(1), now, "en_US"),
            formatRelativeDate(now, now, "en_US"));
  EXPECT_EQ(formatRelativeDate(now, now, "en_US"), "0 seconds ago"); // never "in 0 seconds"
}

// The frame is centred in the visible area and halves round up: (2560 - 1536) / 2 = 512 across,
// (1415 - 900) / 2 = 257.5, so 258 down. The area's own origin is added, as in the last row: 100 +
// 768 = 868.
TEST(DesktopWindowSizing, MatchesTheFormulaOnTypicalScreens) {
  struct Case {
    WindowRect visible, frame;
  } cases[] = {
      {{0, 0, 1470, 919}, {44, 10, 1382, 900}},
      {{0, 0, 2560, 1415}, {512, 258, 1536, 900}},
      {{0, 0, 1280, 775}, {39, 0, 1203, 775}},
      {{100, 30, 3840, 2100}, {868, 450, 2304, 1260}},
  };
  for (const auto& c : cases) {
    auto f = DesktopWindowSizing::frame(c.visible);
    EXPECT_EQ(f, c.frame) << f.x << "," << f.y << " " << f.width << "x" << f.height;
  }
}

// A frame with the window manager's title bar that reaches past the visible area is made to
// fit: the 720-high window of a 2x screen, 20 taller with its title bar, becomes 720 high.
TEST(DesktopWindowSizing, AFrameThatOverhangsTheVisibleAreaIsFittedInto) {
  // An oversized side is cut to the visible area, and the frame is moved only as far as it must
  // be. In the fourth row the area ends at 24 + 1056 = 1080, so a height of 400 puts the top at
  // 680, and x goes from -30 to 0.
  struct Case {
    WindowRect frame, visible, fitted;
  } cases[] = {
      {{39, 0, 1203, 740}, {0, 0, 1280, 720}, {39, 0, 1203, 720}},
      {{39, 20, 1203, 740}, {0, 0, 1280, 720}, {39, 0, 1203, 720}},
      {{200, 70, 1440, 920}, {0, 0, 1920, 1080}, {200, 70, 1440, 920}}, // fits: as it was
      {{-30, 900, 800, 400}, {0, 24, 1920, 1056}, {0, 680, 800, 400}},
      {{0, 0, 3000, 500}, {100, 30, 1920, 1050}, {100, 30, 1920, 500}},
  };
  for (const auto& c : cases) {
    auto f = DesktopWindowSizing::fitted(c.frame, c.visible);
    EXPECT_EQ(f, c.fitted) << f.x << "," << f.y << " " << f.width << "x" << f.height;
  }
}

// Matching is case-sensitive: "Light" and "Notes" are refused.
TEST(ShellEnums, RawValuesRoundTripAndUnknownTextGivesNothing) {
  for (auto t : allThemePreferences)
    EXPECT_EQ(themePreferenceFromRaw(rawValue(t)), t);
  EXPECT_FALSE(themePreferenceFromRaw("Light"));
  EXPECT_FALSE(themePreferenceFromRaw(""));
  for (auto s : allSidebarItems)
    EXPECT_EQ(sidebarItemFromRaw(rawValue(s)), s);
  EXPECT_EQ(rawValue(SidebarItem::voiceAI), "voiceAI");
  EXPECT_FALSE(sidebarItemFromRaw("Notes"));
}
