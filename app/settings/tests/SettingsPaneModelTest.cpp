// The settings pane's plain models: categories and sections, the pane's starting state, the
// languages, the microphone texts and the Keyboard page's switches, on real settings files.
#include "app/settings/HotkeySettings.h"
#include "app/settings/MicrophoneChoice.h"
#include "app/settings/SettingsViewState.h"
#include "app/settings/TranscriptionLanguage.h"
#include "base/ManualClock.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/workspace/DesktopSettingsPages.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace orv {
namespace {

using Category = SettingsCategory;

// Each listed category has to come back from its raw value, so two categories sharing a raw value,
// or one that the parser does not know, would fail.
TEST(SettingsCategoryTest, SixteenCasesRoundTripWithTheirTitlesAndIcons) {
  ASSERT_EQ(allSettingsCategories.size(), 16u);
  for (Category c : allSettingsCategories)
    EXPECT_EQ(settingsCategoryFromRaw(rawValue(c)), c) << rawValue(c);
  // "Keyboard" is the title of the hotkey category, not its raw value, and titles are not parsed.
  EXPECT_EQ(settingsCategoryFromRaw("Keyboard"), std::nullopt);
  EXPECT_EQ(title(Category::agent), "MCP & CLI");
  EXPECT_EQ(icon(Category::agent), "terminal");
  EXPECT_EQ(title(Category::writingStyle), "Apps");
  EXPECT_EQ(title(Category::hotkey), "Keyboard");
  EXPECT_EQ(icon(Category::plugins), "puzzlepiece.extension");
  EXPECT_EQ(rawValue(Category::learnFromWriting), "learnFromWriting");
}

// The folder is declared before the store because members are initialised in that order and the
// store's path comes from the folder. Destruction runs in reverse, so the folder also outlives the
// store.
class SettingsViewStateTest : public ::testing::Test {
protected:
  testing::TempFolder folder{"orv-settings-state"};
  SettingsStore store{folder.path() / "settings.json"};
};

// Every category a pane may be opened on: the page it shows and the section it highlights.
TEST_F(SettingsViewStateTest, OpeningCategoryGivesThePageAndTheHighlightedSection) {
  struct PaneOpening {
    Category opened;
    Category shown;
    const char* section;
  };
  // Only agent is shown as another category. The terms and privacy rows keep their own page, yet
  // expect "general" as the highlighted section.
  const PaneOpening cases[] = {
      {Category::general, Category::general, "general"},
      {Category::account, Category::account, "account"},
      {Category::agent, Category::general, "general"},
      {Category::plugins, Category::plugins, "plugins"},
      {Category::notifications, Category::notifications, "notifications"},
      {Category::appearance, Category::appearance, "appearance"},
      {Category::aiPrompt, Category::aiPrompt, "apps"},
      {Category::writingStyle, Category::writingStyle, "apps"},
      {Category::formattingRules, Category::formattingRules, "formatting"},
      {Category::customDictionary, Category::customDictionary, "words"},
      {Category::learnFromWriting, Category::learnFromWriting, "apps"},
      {Category::hotkey, Category::hotkey, "keyboard"},
      {Category::styles, Category::styles, "styles"},
      {Category::faqs, Category::faqs, "help"},
      {Category::termsOfUse, Category::termsOfUse, "general"},
      {Category::privacyPolicy, Category::privacyPolicy, "general"},
  };
  // A new category without a row here makes the counts differ and fails the test.
  ASSERT_EQ(std::size(cases), allSettingsCategories.size());
  for (const auto& c : cases) {
    auto state = SettingsViewState::make(c.opened, std::nullopt, store);
    EXPECT_EQ(state.selectedCategory, c.shown) << rawValue(c.opened);
    EXPECT_EQ(state.selectedSectionId(), c.section) << rawValue(c.opened);
  }
}

TEST_F(SettingsViewStateTest, PluginSectionOnlyForPluginsWithASection) {
  EXPECT_EQ(SettingsViewState::make(Category::plugins, "Email", store).pluginSection, "Email");
  EXPECT_EQ(SettingsViewState::make(Category::plugins, std::nullopt, store).pluginSection,
            "Calendar");
  // The section name is valid, but the pane opens elsewhere, so it is ignored and the default
  // stays.
  EXPECT_EQ(SettingsViewState::make(Category::general, "Email", store).pluginSection, "Calendar");
  EXPECT_EQ(SettingsViewState::make(Category::hotkey, "Email", store).pluginSection, "Calendar");
}

TEST_F(SettingsViewStateTest, ChoosingASectionOpensItsFirstCategory) {
  // Used twice: the ids give the expected order of the selector, and each pair gives the page that
  // its section opens.
  const std::pair<const char*, Category> choices[] = {
      {"general", Category::general},
      {"keyboard", Category::hotkey},
      {"styles", Category::styles},
      {"apps", Category::writingStyle},
      {"words", Category::customDictionary},
      {"formatting", Category::formattingRules},
      {"plugins", Category::plugins},
      {"appearance", Category::appearance},
      {"account", Category::account},
      {"notifications", Category::notifications},
      {"help", Category::faqs},
  };
  std::vector<std::string> ids;
  for (const auto& section : SettingsViewState::sections())
    ids.push_back(section.id);
  std::vector<std::string> expected;
  for (const auto& choice : choices)
    expected.push_back(choice.first);
  EXPECT_EQ(ids, expected); // every built page has its section, in this order
  for (const auto& [id, category] : choices) {
    // Starts from the plugins page each time, so for every other section the selection really has
    // to move.
    auto state = SettingsViewState::make(Category::plugins, "Email", store);
    EXPECT_TRUE(state.selectSection(id)) << id;
    EXPECT_EQ(state.selectedCategory, category) << id;
    EXPECT_EQ(state.selectedSectionId(), id);
  }
  auto state = SettingsViewState::make(Category::hotkey, std::nullopt, store);
  // agent is a category but no section has that id, so the call is refused and the page opened
  // before stays selected.
  EXPECT_FALSE(state.selectSection("agent"));
  EXPECT_EQ(state.selectedCategory, Category::hotkey);
}

TEST_F(SettingsViewStateTest, StoredValuesSeedThePaneAndTheVersionFallsBack) {
  auto fresh = SettingsViewState::make(Category::general, std::nullopt, store);
  EXPECT_EQ(fresh.selectedLanguage, "en");
  EXPECT_TRUE(fresh.showHowItWorksEmail);
  EXPECT_FALSE(fresh.calendarPluginEnabled);
  // Set after the first state was made; a state is a snapshot, so a second one is needed to see
  // these values.
  store.set("transcriptionLanguage", std::string("ja"));
  store.set("howItWorksEmailDismissed", true);
  store.set("calendarPluginEnabled", true);
  auto stored = SettingsViewState::make(Category::general, std::nullopt, store);
  EXPECT_EQ(stored.selectedLanguage, "ja");
  EXPECT_FALSE(stored.showHowItWorksEmail);
  // Each card has its own key: dismissing the email card leaves the calendar card showing.
  EXPECT_TRUE(stored.showHowItWorksCalendar);
  EXPECT_TRUE(stored.calendarPluginEnabled);

  EXPECT_EQ(SettingsViewState::appVersion(std::nullopt), "2.1.0");
  EXPECT_EQ(SettingsViewState::appVersion(""), "2.1.0");
  // The build's version wins even when it is lower than the fallback; the two are not compared.
  EXPECT_EQ(SettingsViewState::appVersion("0.1.0"), "0.1.0");
}

TEST(TranscriptionLanguageTest, SearchFoldsCaseTrimsAndMatchesCodeOrName) {
  auto codes = [](const std::string& search) {
    std::vector<std::string> out;
    for (const auto& l : TranscriptionLanguage::filtered(search))
      out.push_back(l.code);
    return out;
  };
  using Codes = std::vector<std::string>;
  EXPECT_EQ(codes(""), (Codes{"en", "es", "fr", "de", "it", "ja"}));
  // Blanks trim away to nothing, which counts as an empty search and gives the whole table.
  EXPECT_EQ(codes(" \t "), (Codes{"en", "es", "fr", "de", "it", "ja"}));
  // After folding and trimming this is "en", the code of English and also part of "French".
  EXPECT_EQ(codes("  EN "), (Codes{"en", "fr"}));
  EXPECT_EQ(codes("ja"), (Codes{"ja"}));
  // The letters "an" occur in Spanish, German, Italian and Japanese, but not in English or French.
  EXPECT_EQ(codes("AN"), (Codes{"es", "de", "it", "ja"})); // inside the name too
  EXPECT_EQ(codes("zz"), Codes{});
  EXPECT_EQ(codes("e n"), Codes{}); // inner spaces are kept
}

TEST(TranscriptionLanguageTest, StoredCodeShowsItsNameOrItself) {
  EXPECT_EQ(TranscriptionLanguage::displayName("en"), "English");
  // The table has no such code, so the code stands in for the name; "pt-BR" below is likewise
  // neither shortened nor split.
  EXPECT_EQ(TranscriptionLanguage::displayName("pt"), "pt");
  EXPECT_EQ(TranscriptionLanguage::accessibilityValue("de"), "German");
  EXPECT_EQ(TranscriptionLanguage::accessibilityValue("pt-BR"), "pt-BR");
}

// The bus stays empty unless given. Below only the headset sets it, to "bluetooth".
AudioSource micSource(uint32_t index, std::string name, std::string description,
                      std::string bus = {}) {
  AudioSource s;
  s.index = index;
  s.name = std::move(name);
  s.description = std::move(description);
  s.format = {48000, 1};
  s.bus = std::move(bus);
  return s;
}

TEST(MicrophoneChoiceTest, MissingChoiceNoteComesBeforeTheBluetoothNote) {
  testing::TempFolder folder{"orv-settings-mic"};
  SettingsStore store{folder.path() / "settings.json"};
  ManualClock clock;
  ScriptedAudioSystem audio;
  audio.setSources(
      {micSource(1, "built_in", "Built-in"), micSource(2, "bt_headset", "Headset", "bluetooth")});
  audio.setDefaultSourceName("bt_headset");
  const std::string bluetoothNote =
      "Headset is a Bluetooth input. Recording from it switches the headset to call quality, so "
      "music through it sounds thin while you dictate. Pick a built-in or wired microphone to "
      "keep music sounding right.";
  {
    // This block ends the first manager before the sources are emptied, so the second one starts
    // on a system without inputs.
    AudioInputDeviceManager devices(audio, store, clock);
    // Nothing has been selected yet, so the note is about the system default, which is the
    // headset.
    EXPECT_EQ(MicrophoneChoice::note(devices), bluetoothNote); // the default in use
    EXPECT_EQ(MicrophoneChoice::systemDefaultText(devices), "System default (Headset)");
    devices.select("built_in");
    // The headset is still the system default, but the note follows the microphone in use, and
    // that is now the built-in one.
    EXPECT_EQ(MicrophoneChoice::note(devices), std::nullopt);
    devices.select("usb_mic"); // not connected, default still Bluetooth
    // Both conditions hold here, but note returns a single text: the absent choice is reported,
    // not the Bluetooth default standing in for it.
    EXPECT_EQ(MicrophoneChoice::note(devices),
              "That microphone is not connected right now, so recordings use the system default "
              "until it is back.");
  }
  audio.setSources({});
  audio.setDefaultSourceName(std::nullopt);
  AudioInputDeviceManager none(audio, store, clock);
  // With no default source there is no name to put in brackets, so they are left out too.
  EXPECT_EQ(MicrophoneChoice::systemDefaultText(none), "System default");
}

class HotkeySettingsTest : public ::testing::Test {
protected:
  // Each call makes a new page over the same store, workspace and clock, so a test can compare an
  // open page with one made later. The callback counts into this fixture, so a page must not
  // outlive it.
  std::unique_ptr<HotkeySettings> make() {
    return std::make_unique<HotkeySettings>(
        HotkeySettings::Environment{store, accessibility, workspace, clock}, [this] { ++changes; });
  }
  // The keys written to the settings file, read back from disk.
  std::vector<std::string> storedKeys() {
    // Reads the file and not the store, so a value held only in memory would not count. A missing
    // file means no keys, and returning early matters because parsing an unreadable stream throws.
    std::ifstream in(store.file());
    std::vector<std::string> keys;
    if (!in)
      return keys;
    for (auto& [key, value] : nlohmann::json::parse(in).items())
      keys.push_back(key);
    return keys;
  }

  testing::TempFolder folder{"orv-hotkey-settings"};
  SettingsStore store{folder.path() / "settings.json"};
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  ManualClock clock;
  int changes = 0;
};

TEST_F(HotkeySettingsTest, AbsentKeysGiveTheDefaultsAndEachChangeWritesOnlyItsKey) {
  auto page = make();
  // Of the five switches checked here, only the hotkey is off by default.
  EXPECT_FALSE(page->hotkeyEnabled());
  EXPECT_TRUE(page->dictationSoundsEnabled());
  EXPECT_TRUE(page->autoPasteEnabled());
  EXPECT_TRUE(page->autoCopyEnabled());
  EXPECT_TRUE(page->instantModeEnabled());
  EXPECT_TRUE(storedKeys().empty()); // showing the page writes nothing

  struct SwitchWrite {
    void (HotkeySettings::*set)(bool);
    const char* key;
  };
  // The hotkey and paste switches are not in this list; they also act on the workspace and have
  // tests of their own below.
  const SwitchWrite writes[] = {
      {&HotkeySettings::setDictationSoundsEnabled, "dictationSoundsEnabled"},
      {&HotkeySettings::setAutoCopyEnabled, "autoCopyEnabled"},
      {&HotkeySettings::setInstantModeEnabled, "instantDictationEnabled"}};
  for (const auto& w : writes) {
    // Starting without a file means that a size of 1 below can only be the key this setter wrote.
    std::filesystem::remove(store.file());
    SettingsStore fresh{store.file()};
    ManualClock freshClock;
    HotkeySettings own({fresh, accessibility, workspace, freshClock}, {});
    (own.*w.set)(false);
    std::ifstream in(fresh.file());
    auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json.size(), 1u) << w.key;
    // The fallback is true, so a missing key fails here instead of passing for the stored false.
    EXPECT_EQ(json.value(w.key, true), false) << w.key;
  }
}

TEST_F(HotkeySettingsTest, StoredValuesAreReadAtCreationAndOnlySoundsFollowTheStoreLive) {
  store.set("globalHotkeyEnabled", true);
  store.set("autoCopyEnabled", false);
  auto page = make();
  EXPECT_TRUE(page->hotkeyEnabled());
  EXPECT_FALSE(page->autoCopyEnabled());
  store.set("dictationSoundsEnabled", false);
  store.set("autoCopyEnabled", true);
  // Runs what is pending on the manual clock, so the two store changes have had their chance to
  // reach the page before it is checked.
  clock.runPending();
  EXPECT_FALSE(page->dictationSoundsEnabled());
  EXPECT_FALSE(page->autoCopyEnabled()); // until the page is made again
  EXPECT_GT(changes, 0);
  // A page made now reads the true stored after the first page was created.
  EXPECT_TRUE(make()->autoCopyEnabled());
}

TEST_F(HotkeySettingsTest, TurningTheHotkeyOnOpensKeyboardSettingsHalfASecondLater) {
  auto page = make();
  page->setHotkeyEnabled(true);
  EXPECT_EQ(store.boolean("globalHotkeyEnabled"), true);
  // The two steps add up to exactly half a second: nothing is open at 0.49, and the keyboard
  // settings are open at 0.50.
  clock.advanceSeconds(0.49);
  EXPECT_TRUE(workspace.openedURLs().empty());
  clock.advanceSeconds(0.01);
  EXPECT_EQ(workspace.openedURLs(),
            std::vector<std::string>{HotkeySettings::keyboardSettingsAddress});
  page->setHotkeyEnabled(false);
  // Waits well past the delay, to show that turning the hotkey off opens nothing. The list of
  // opened addresses is cumulative, so it still holds the one from before.
  clock.advanceSeconds(2);
  EXPECT_EQ(store.boolean("globalHotkeyEnabled"), false);
  EXPECT_EQ(workspace.openedURLs().size(), 1u);

  // A page closed before the step runs opens nothing.
  page->setHotkeyEnabled(true);
  // Destroying the page has to drop its pending step, since the clock and workspace live on and
  // would otherwise record a second opening.
  page.reset();
  clock.advanceSeconds(1);
  EXPECT_EQ(workspace.openedURLs().size(), 1u);
}

TEST_F(HotkeySettingsTest, PasteOnAsksForAccessibilityOnlyWhenUntrusted) {
  accessibility.setTrusted(false);
  store.set("autoPasteEnabled", false);
  auto page = make();
  // Access is missing here too, but the notice needs both paste on and access missing.
  EXPECT_FALSE(page->showsAccessibilityNotice()); // paste off: never
  page->setAutoPasteEnabled(true);
  EXPECT_TRUE(page->showsAccessibilityNotice());
  // Turning paste on does two things when access is missing: it asks for trust once and opens one
  // settings page.
  EXPECT_EQ(accessibility.trustRequests(), 1);
  ASSERT_EQ(workspace.openedURLs().size(), 1u);
  EXPECT_EQ(desktopSettingsCommand(workspace.openedURLs()[0]),
            (std::vector<std::string>{"gnome-control-center", "universal-access"}));
  accessibility.setTrusted(true); // granted elsewhere
  // The page keeps the answer it last got, so the notice stays until refreshAccessibility asks
  // again.
  EXPECT_TRUE(page->showsAccessibilityNotice());
  page->refreshAccessibility(); // the application active again
  EXPECT_FALSE(page->showsAccessibilityNotice());

  // Off and on again repeats the step that prompted before; with access granted, the count of
  // opened pages stays at 1.
  page->setAutoPasteEnabled(false);
  page->setAutoPasteEnabled(true); // trusted: no prompt
  EXPECT_EQ(workspace.openedURLs().size(), 1u);
  EXPECT_FALSE(page->showsAccessibilityNotice());
}

TEST(DesktopSettingsPagesTest, KnownAddressesMapToFixedCommandsOthersToNone) {
  EXPECT_EQ(desktopSettingsCommand(HotkeySettings::keyboardSettingsAddress),
            (std::vector<std::string>{"gnome-control-center", "keyboard"}));
  // Shares the scheme of a settings address but has no command of its own, so the scheme alone is
  // not enough to get one.
  EXPECT_EQ(desktopSettingsCommand("x-apple.systempreferences:com.apple.LoginItems-Settings"),
            std::nullopt);
  EXPECT_EQ(desktopSettingsCommand("https://example.org"), std::nullopt);
}

} // namespace
} // namespace orv
