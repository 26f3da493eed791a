#include "app/integrations/tests/RecordingIntegrationPlugin.h"
#include "app/shell/ConnectedAppsPageText.h"
#include "app/shell/DictationPageLayout.h"

#include <gtest/gtest.h>

#include <optional>

namespace orv {
namespace {

// Heights as the page sees them one after another: the column's natural height is kept only
// while the full layout shows.
TEST(DictationPageLayout, CompactStateFollowsTheLastFullSizeMeasurement) {
  struct Step {
    double natural, viewport;
    bool compact;
    std::optional<bool> change;
  };
  const Step steps[] = {
      {0, 700, false, std::nullopt},   // the column not measured yet
      {900, 0, false, std::nullopt},   // the area not measured yet
      {900, 700, false, true},         // too short: compact
      {900, 700, true, std::nullopt},  // compact content of 650 keeps the natural 900
      {900, 899, true, std::nullopt},  // still shorter than the full layout
      {900, 900, true, false},         // equal is not greater: full again
      {900, 1200, false, std::nullopt} // already full
  };
  for (const Step& step : steps)
    EXPECT_EQ(dictationCompactChange(step.natural, step.viewport, step.compact), step.change)
        << step.natural << " in " << step.viewport;
}

TEST(DictationPageLayout, FadeShowsOnlyAboveEightPoints) {
  const std::pair<double, bool> cases[] = {{0, false}, {8, false}, {8.5, true}, {400, true}};
  for (const auto& [remaining, visible] : cases)
    EXPECT_EQ(dictationFadeVisible(remaining), visible) << remaining;
}

TEST(ConnectedAppsPageText, StatusTextsAndOnlyConnectedInTheAccent) {
  using State = IntegrationConnectionState;
  const struct {
    State state;
    const char* text;
    const DynamicColor* color;
  } cases[] = {{State::disconnected, "Not Connected", &AppColor::textSecondary},
               {State::connecting, "Connecting...", &AppColor::textSecondary},
               {State::connected, "Connected", &AppColor::accent},
               {State::error, "Error", &AppColor::textSecondary}};
  for (const auto& c : cases) {
    const ConnectionStatusText status = connectionStatusText(c.state);
    EXPECT_EQ(status.text, c.text);
    EXPECT_EQ(status.color, c.color) << c.text;
  }
  // Connected but not in use: no accent, and the line says where it is switched off; the
  // other states read as they are.
  const ConnectionStatusText unused = connectionStatusText(State::connected, false);
  EXPECT_EQ(unused.text, "Connected, but Calendar is off in Plugins");
  EXPECT_EQ(unused.color, &AppColor::textSecondary);
  EXPECT_EQ(connectionStatusText(State::connecting, false).text, "Connecting...");
}

TEST(ConnectedAppsPageText, DescriptionsByExactIdAndSectionsByCategory) {
  using testing::RecordingIntegrationPlugin;
  const std::string calendar = "Create calendar events from dates detected in your notes.";
  const std::string mail = "Draft and send follow-up emails from saved notes.";
  const std::pair<const char*, std::string> cases[] = {{"apple_calendar", calendar},
                                                       {"google_calendar", calendar},
                                                       {"microsoft_calendar", calendar},
                                                       {"gmail", mail},
                                                       {"outlook_email", mail},
                                                       {"whatsapp", ""}, // its own description
                                                       {"Gmail", ""}};   // ids are compared exactly
  for (const auto& [id, text] : cases)
    EXPECT_EQ(integrationRowDescription(RecordingIntegrationPlugin(id, IntegrationCategory::email)),
              text)
        << id;

  EXPECT_EQ(manageSection(IntegrationCategory::email), "Email");
  EXPECT_EQ(manageSection(IntegrationCategory::calendar), "Calendar");
  for (auto category : {IntegrationCategory::messaging, IntegrationCategory::automation,
                        IntegrationCategory::exportData})
    EXPECT_EQ(manageSection(category), std::nullopt);

  EXPECT_EQ(serviceIconAssets().size(), 6u);
  EXPECT_EQ(serviceIconAssets().at("outlook_email"), "ServiceIconOutlook");
  EXPECT_EQ(serviceIconAssets().at("whatsapp"), "ServiceIconWhatsApp");
}

} // namespace
} // namespace orv
