#include "app/dictation/destination/DestinationKey.h"
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/dictation/testing/DictationTestSupport.h"

#include <set>

using namespace orv;
using std::nullopt;
using OptText = std::optional<std::string>;

TEST(DestinationKey, NormalizedWebHost) {
  struct Case {
    OptText host, expected;
  } cases[] = {
      {"WWW.Mail.Example", "mail.example"},
      {"www.", nullopt},
      {"www.www.example", "www.example"},
      {"", nullopt},
      {nullopt, nullopt},
      {"Docs.Example:8080", "docs.example:8080"},
      {" spaced.example", " spaced.example"},
      {"wwwx.example", "wwwx.example"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(normalizedWebHost(c.host), c.expected) << c.host.value_or("(none)");
}

TEST(DestinationKey, DestinationKey) {
  struct Case {
    OptText bundle, host;
    std::string expected;
  } cases[] = {
      {"com.google.Chrome", "Docs.Example", "docs.example"},
      {"com.google.Chrome", nullopt, "com.google.Chrome"},
      {"com.google.Chrome", "www.", "com.google.Chrome"},
      {"com.apple.Terminal", "docs.example", "com.apple.Terminal"},
      {nullopt, "docs.example", ""},
      {"com.google.Chrome.app", "docs.example", "com.google.Chrome.app"}, // not in the set
      {"org.mozilla.firefox", "www.GitHub.com", "github.com"},
      {"com.google.chrome", "docs.example", "com.google.chrome"}, // membership is case-sensitive
  };
  for (const auto& c : cases)
    EXPECT_EQ(destinationKey(c.bundle, c.host), c.expected) << c.bundle.value_or("(none)");
  EXPECT_EQ(browserBundleIdentifiers().size(), 12u);
}

TEST(AppStyleGuideTables, CountsOrderAndUniqueIds) {
  const auto& apps = AppStyleGuide::builtInApps();
  const auto& sites = AppStyleGuide::builtInSites();
  ASSERT_EQ(apps.size(), 21u);
  ASSERT_EQ(sites.size(), 33u);
  ASSERT_EQ(AppStyleGuide::codingApps().size(), 12u);
  EXPECT_EQ(apps[0].name, "Codex");
  EXPECT_EQ(apps[8].id, "md.obsidian");
  EXPECT_EQ(apps[9].id, "com.apple.Terminal");
  EXPECT_EQ(apps[20].aliases, std::vector<std::string>{"dev.zed.Zed-Preview"});
  EXPECT_EQ(sites[1].aliases.size(), 2u);
  EXPECT_EQ(sites[4].aliases.size(), 1u);
  EXPECT_EQ(sites[10].aliases.size(), 1u);
  EXPECT_EQ(sites[19].name, "X");
  EXPECT_EQ(sites[19].aliases.size(), 1u);
  std::set<std::string> ids;
  for (const auto& d : apps) {
    EXPECT_FALSE(d.isSite);
    EXPECT_FALSE(d.guide.empty());
    ids.insert(d.id);
  }
  for (const auto& d : sites) {
    EXPECT_TRUE(d.isSite);
    EXPECT_EQ(d.id, *normalizedWebHost(d.id)) << "site hosts are normalised";
    ids.insert(d.id);
  }
  EXPECT_EQ(ids.size(), 54u);
}

TEST(AppStyleGuideTables, MatchingAKey) {
  auto defaults = test::freshSettings();
  AppStyleGuide::setCustomAppName("com.example.app", "Example", *defaults);
  AppStyleGuide::setCustomAppName("com.microsoft.VSCode.beta", "Code Beta", *defaults);
  AppStyleGuide::setCustomAppName("com.apple.mail", "My Mail", *defaults);
  struct Case {
    std::string key;
    OptText expectedName;
  } cases[] = {
      {"com.microsoft.VSCodeInsiders", "VS Code"},
      {"com.microsoft.VSCode.tool", "VS Code"},
      {"com.microsoft.VSCode.beta", "VS Code"}, // the built-in family wins over the custom entry
      {"dev.zed.Zed-Preview", "Zed"},
      {"dev.warp.Warp-Stable", "Warp"},
      {"com.apple.TerminalX", nullopt},
      {"com.apple.mail", "Evolution"},
      {"mail.google.com", "Gmail"},
      {"inbox.mail.google.com", "Gmail"},
      {"outlook.office365.com", "Outlook web"},
      {"twitter.com", "X"},
      {"mobile.twitter.com", "X"},
      {"github.co", nullopt},     // another top-level domain
      {"notgithub.com", nullopt}, // same letters, no dot
      {"com.example.app", "Example"},
      {"com.example.app.tool", "Example"},
      {"com.example.apps", nullopt},
      {"", nullopt},
  };
  for (const auto& c : cases) {
    auto d = AppStyleGuide::destination(c.key, *defaults);
    EXPECT_EQ(d ? OptText(d->name) : nullopt, c.expectedName) << c.key;
  }
}

TEST(AppStyleGuideTables, ListingCustomApplications) {
  auto defaults = test::freshSettings();
  AppStyleGuide::setCustomAppName("com.example.beta", "beta", *defaults);
  AppStyleGuide::setCustomAppName("com.example.alpha", "Alpha", *defaults);
  AppStyleGuide::setCustomAppName("com.apple.mail", "Shadow", *defaults);
  auto all = AppStyleGuide::allDestinations(*defaults);
  ASSERT_EQ(all.size(), 56u);
  EXPECT_EQ(all[54].name, "Alpha");
  EXPECT_EQ(all[55].name, "beta");
  EXPECT_EQ(all[55].summary, "Custom");
  EXPECT_TRUE(all[55].guide.empty());

  // Replacing a name keeps one entry.
  AppStyleGuide::setCustomAppName("com.example.beta", "Beta Two", *defaults);
  EXPECT_EQ(AppStyleGuide::allDestinations(*defaults).back().name, "Beta Two");
}

TEST(AppStyleGuideTables, MalformedCustomDictionaryReadsAsEmpty) {
  auto defaults = test::freshSettings();
  defaults->set(AppStyleGuide::customAppsKey,
                SettingsStore::Dictionary{{{"com.example.a", "A"}, {"com.example.b", 7}}});
  EXPECT_EQ(AppStyleGuide::allDestinations(*defaults).size(), 54u);
  EXPECT_FALSE(AppStyleGuide::destination("com.example.a", *defaults));
  AppStyleGuide::setCustomAppName("com.example.c", "C", *defaults);
  auto stored = defaults->dictionary(AppStyleGuide::customAppsKey);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->entries, nlohmann::json({{"com.example.c", "C"}}));
  defaults->set(AppStyleGuide::customAppsKey, std::string("not a dictionary"));
  EXPECT_EQ(AppStyleGuide::allDestinations(*defaults).size(), 54u);
}
