// The style applications: the built-in four, and the ones the first-use question remembered, read
// afresh from a settings file of the test's own; and the explicit-pick record.
#include "app/styles/StyleApp.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/destination/WebHosts.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/styles/FirstUseStyle.h"
#include "app/styles/OnboardingStylePreset.h"

namespace orv::style_app_test {
namespace {

std::vector<std::string> names(const std::vector<StyleApp>& apps) {
  std::vector<std::string> out;
  for (const auto& app : apps)
    out.push_back(app.name);
  return out;
}

TEST(StyleAppTest, BuiltInListAndIdentity) {
  const auto& apps = StyleApp::builtIn();
  ASSERT_EQ(names(apps), (std::vector<std::string>{"WhatsApp", "Gmail", "Slack", "Notes"}));
  // The identity is the bundle identifier, not the web client's host.
  EXPECT_EQ(apps[0].id(), "net.whatsapp.WhatsApp");
  EXPECT_EQ(apps[0].ids,
            (std::vector<std::string>{"net.whatsapp.WhatsApp", WebHosts::whatsAppWeb}));
  EXPECT_EQ(apps[1].host, std::optional<std::string>(WebHosts::gmail));
  EXPECT_EQ(apps[1].bundleId, std::nullopt);
  EXPECT_EQ(apps[2].ids.size(), 2u);
  EXPECT_EQ(apps[3].ids, (std::vector<std::string>{"com.apple.Notes"}));
}

TEST(StyleAppTest, BuiltInHostsAreSiteDestinations) {
  // Each web host of the list is the id of a built-in site destination.
  for (const auto& app : StyleApp::builtIn())
    for (const auto& id : app.ids) {
      if (id.find('.') == std::string::npos || id == app.bundleId)
        continue;
      const auto destination = AppStyleGuide::destination(id, *test::freshSettings());
      ASSERT_TRUE(destination) << id;
      EXPECT_TRUE(destination->isSite) << id;
      EXPECT_EQ(destination->id, id);
    }
}

TEST(StyleAppTest, PresetsLabelsAndStoredTones) {
  struct Row {
    OnboardingStylePreset preset;
    const char* label;
    int stored;
  } rows[] = {{OnboardingStylePreset::briefMate, "Brief mate", 3},
              {OnboardingStylePreset::friendly, "Friendly", 0},
              {OnboardingStylePreset::professional, "Professional", 2},
              {OnboardingStylePreset::asSaid, "Just as I said it", 1}};
  ASSERT_EQ(OnboardingStylePresets::all().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(OnboardingStylePresets::all()[i], rows[i].preset);
    EXPECT_EQ(OnboardingStylePresets::title(rows[i].preset), rows[i].label);
    EXPECT_EQ(int(OnboardingStylePresets::tone(rows[i].preset)), rows[i].stored);
  }
}

TEST(StyleAppTest, RememberedApplications) {
  auto settings = test::freshSettings();
  EXPECT_EQ(StyleApp::all(*settings), StyleApp::builtIn());

  SettingsStore::Dictionary record;
  record.entries = {{"com.example.mail", "Mail"},
                    {"org.alpha", "alpha"},
                    {"com.tinyspeck.slackmacgap", "Slack again"},
                    {WebHosts::superhuman, "Superhuman"}};
  settings->set(FirstUseStyle::appsKey, record);
  auto apps = StyleApp::all(*settings);
  // Built in first; then by name without regard to case; a built-in key adds no row.
  EXPECT_EQ(names(apps), (std::vector<std::string>{"WhatsApp", "Gmail", "Slack", "Notes", "alpha",
                                                   "Mail", "Superhuman"}));
  EXPECT_EQ(apps[4].bundleId, std::optional<std::string>("org.alpha"));
  EXPECT_EQ(apps[4].host, std::nullopt);
  // The host of a built-in site is the icon's host, never a bundle identifier.
  EXPECT_EQ(apps[6].host, std::optional<std::string>(WebHosts::superhuman));
  EXPECT_EQ(apps[6].bundleId, std::nullopt);
  EXPECT_EQ(apps[6].ids, (std::vector<std::string>{WebHosts::superhuman}));

  // One value of another type spoils the record: only the built-in rows remain.
  record.entries["org.beta"] = 7;
  settings->set(FirstUseStyle::appsKey, record);
  EXPECT_EQ(StyleApp::all(*settings), StyleApp::builtIn());
  settings->set(FirstUseStyle::appsKey, std::string("not a dictionary"));
  EXPECT_EQ(StyleApp::all(*settings), StyleApp::builtIn());
}

TEST(StyleAppTest, ExplicitPicksAreASortedSet) {
  auto settings = test::freshSettings();
  FirstUseStyle::markExplicitPick({"", ""}, *settings);
  EXPECT_FALSE(settings->contains(FirstUseStyle::explicitPicksKey));
  FirstUseStyle::markExplicitPick({"b", "a", ""}, *settings);
  FirstUseStyle::markExplicitPick({"a", "c"}, *settings);
  EXPECT_EQ(settings->stringList(FirstUseStyle::explicitPicksKey),
            (std::vector<std::string>{"a", "b", "c"}));
  // A record of another type starts again from empty.
  settings->set(FirstUseStyle::explicitPicksKey, int64_t(3));
  FirstUseStyle::markExplicitPick({"z"}, *settings);
  EXPECT_EQ(settings->stringList(FirstUseStyle::explicitPicksKey), (std::vector<std::string>{"z"}));
}

} // namespace
} // namespace orv::style_app_test
