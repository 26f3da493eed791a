/*
 * Checks how AgentCLISettings loads from and writes to a SettingsStore kept in a temporary folder.
 * The loading tests put stored values in place first and then build a new settings object over
 * them, because loading happens from what the store holds at that point. The last test goes the
 * other way and reads its writes back through new objects.
 */
#include "app/agents/AgentCLISettings.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

SettingsStore::Bytes bytesOf(const std::string& text) {
  return {{text.begin(), text.end()}};
}

class AgentCLISettingsTest : public ::testing::Test {
protected:
  // Declared before the store, so the folder exists when the store gets its path and is destroyed
  // after it.
  test::TempFolder folder;
  SettingsStore store{folder / "settings.json"};
};

} // namespace

// Matching is exact: "Claude" with a capital and "claude " with a trailing space both load as
// codex, like a missing value.
TEST_F(AgentCLISettingsTest, ProviderLoadsExactRawValuesElseCodex) {
  struct Case {
    std::optional<std::string> stored;
    AgentCLIProvider loaded;
  } cases[] = {{std::nullopt, AgentCLIProvider::codex},
               {"gemini", AgentCLIProvider::gemini},
               {"custom", AgentCLIProvider::custom},
               {"Claude", AgentCLIProvider::codex},
               {"claude ", AgentCLIProvider::codex}};
  for (const auto& c : cases) {
    if (c.stored)
      store.set(AgentCLISettings::providerKey, *c.stored);
    AgentCLISettings settings(store);
    EXPECT_EQ(settings.provider(), c.loaded) << c.stored.value_or("(missing)");
    EXPECT_EQ(store.string(AgentCLISettings::providerKey), c.stored) << "loading writes nothing";
  }
}

TEST_F(AgentCLISettingsTest, ConfigurationsLoadWholeOrNotAtAll) {
  const std::string good =
      R"({"claude":{"executablePath":"/x","model":"opus","argumentsJSON":"[]"}})";
  store.set(AgentCLISettings::configurationsKey, bytesOf(good));
  AgentCLISettings loaded(store);
  ASSERT_EQ(loaded.configurations().size(), 1u);
  EXPECT_EQ(loaded.configuration(AgentCLIProvider::claude).model, "opus");
  EXPECT_EQ(loaded.configuration(AgentCLIProvider::gemini), AgentCLIConfiguration())
      << "a tool without an entry gets every default";

  // The claude entry is as good as before, but the codex entry lacks its model, and that alone
  // empties the whole map.
  const std::string oneWithoutModel =
      R"({"claude":{"executablePath":"/x","model":"opus","argumentsJSON":"[]"},)"
      R"("codex":{"executablePath":"","argumentsJSON":"[]"}})";
  for (const std::string& bad : {oneWithoutModel, std::string("[1]"), std::string("{nope")}) {
    store.set(AgentCLISettings::configurationsKey, bytesOf(bad));
    AgentCLISettings settings(store);
    EXPECT_TRUE(settings.configurations().empty()) << bad;
    EXPECT_EQ(settings.currentConfiguration(), AgentCLIConfiguration());
    EXPECT_EQ(store.bytes(AgentCLISettings::configurationsKey), bytesOf(bad))
        << "the stored data stays until the next write";
  }
}

TEST_F(AgentCLISettingsTest, ChangesAreAnnouncedAndWrittenAtOnce) {
  AgentCLISettings settings(store);
  int announced = 0;
  settings.providerChanged.connect([&] { ++announced; });
  settings.configurationsChanged.connect([&] { ++announced; });
  settings.setProvider(AgentCLIProvider::claude);
  EXPECT_EQ(store.string(AgentCLISettings::providerKey), "claude");

  // The second value is a control character, which JSON must escape, so the comparison below also
  // covers that round trip.
  AgentCLIConfiguration custom{"~/bin/agent", std::string("\x01", 1), "", R"(["{prompt}"])"};
  settings.setConfigurations({{"custom", custom}});
  EXPECT_EQ(announced, 2);
  // A second store on the same path sees only what has reached the file.
  SettingsStore reread(folder / "settings.json");
  AgentCLISettings again(reread);
  EXPECT_EQ(again.provider(), AgentCLIProvider::claude);
  EXPECT_EQ(again.configuration(AgentCLIProvider::custom), custom);

  // A map that cannot be encoded (text that is not UTF-8) is kept in memory only.
  custom.model = "\xff";
  settings.setConfigurations({{"custom", custom}});
  EXPECT_EQ(settings.configuration(AgentCLIProvider::custom).model, "\xff");
  // The store still holds the map written before, whose model was empty.
  EXPECT_EQ(AgentCLISettings(store).configuration(AgentCLIProvider::custom).model, "");
}
