// What each control of the Styles tab writes, on a settings file and a person-style store of the
// test's own: presets, person styles and the learn entry in a row's menu, the add-style, paste
// and export sheets' results and a removal; what the rows and cards show; the chip flow's
// geometry.
#include "app/dictation/destination/AppStyleGuide.h"
#include "app/styles/FirstUseStyle.h"
#include "app/styles/views/ExportPickerSheet.h"
#include "app/styles/views/StyleChipFlow.h"
#include "app/styles/views/tests/StylesTabFixture.h"
#include "platform/workspace/ApplicationAliases.h"

namespace orv::styles_tab_test {
namespace {

using Source = PersonStyle::Sample::Source;
using Preset = OnboardingStylePreset;

// The model is built from *settings and *store in a member initialiser, so the base fixture must
// have both ready when its constructor ends; filling them in SetUp would be too late.
class StylesSettingsModelTest : public StylesTabFixture {
protected:
  StylesSettingsModel tab{*settings, *store};
  // The rows are taken by position, so a new order of the built-in list would change which
  // application these names mean.
  const StyleApp& whatsApp = StyleApp::builtIn()[0];
  const StyleApp& gmail = StyleApp::builtIn()[1];
  const StyleApp& slack = StyleApp::builtIn()[2];
  // This row carries the name Notes and the key com.apple.Notes, which is what the expectations
  // below look for.
  const StyleApp& messages = StyleApp::builtIn()[3];

  // An absent list reads as empty. The order is the stored one, and the tests compare it whole.
  std::vector<std::string> picks() {
    return settings->stringList(FirstUseStyle::explicitPicksKey)
        .value_or(std::vector<std::string>{});
  }
  // No tone at all comes back as nullopt, which keeps it apart from a stored 0, the raw value of
  // Friendly.
  std::optional<int64_t> storedTone(const std::string& key) {
    auto record = settings->dictionary(AppStyleGuide::toneKey);
    if (!record || !record->entries.contains(key))
      return std::nullopt;
    return record->entries[key].get<int64_t>();
  }
  // The tones of the applications share one dictionary under one key, so it is read, changed and
  // written back whole to keep the other entries. Writing past the model lets a test store raw
  // values no preset has, and leaves the revision and the picks as they were.
  void storeTone(const std::string& key, int64_t raw) {
    SettingsStore::Dictionary record =
        settings->dictionary(AppStyleGuide::toneKey).value_or(SettingsStore::Dictionary{});
    record.entries[key] = raw;
    settings->set(AppStyleGuide::toneKey, record);
  }
};

TEST_F(StylesSettingsModelTest, RowShowsItsFirstKeysStyle) {
  // With no tone stored, the row shows Professional.
  EXPECT_EQ(tab.currentStyle(slack).chipText(), "Professional");
  // The raw values 3 and 4 both show as Brief mate, and a value outside the known ones, here 7 and
  // -1, falls back to Professional instead of failing.
  struct Case {
    int64_t raw;
    const char* shown;
  } cases[] = {{0, "Friendly"},   {1, "Just as I said it"}, {3, "Brief mate"},
               {4, "Brief mate"}, {7, "Professional"},      {-1, "Professional"}};
  for (const auto& c : cases) {
    storeTone("com.tinyspeck.slackmacgap", c.raw);
    EXPECT_EQ(tab.currentStyle(slack).chipText(), c.shown) << c.raw;
    EXPECT_FALSE(tab.currentStyle(slack).person);
  }
  // Only the first key counts: WhatsApp's web host is not read.
  storeTone("web.whatsapp.com", 0);
  auto person = store->addStyle("Web");
  store->setStyleForApps(person.id, {"web.whatsapp.com"});
  EXPECT_EQ(tab.currentStyle(whatsApp).chipText(), "Professional");
  // The same style moved to the first key of the row does show, which proves that the key made the
  // difference above and not the style.
  store->setStyleForApps(person.id, {"net.whatsapp.WhatsApp"});
  EXPECT_EQ(tab.currentStyle(whatsApp).chipText(), "Web style");
  // A mapping to a deleted style shows the preset again.
  settings->set(
      PersonStyleStore::linksKey,
      SettingsStore::Dictionary{{{"com.apple.Notes", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}}});
  EXPECT_FALSE(tab.currentStyle(messages).person);
  EXPECT_EQ(tab.currentStyle(messages).chipText(), "Professional");
}

// A preset has to undo a person style on the row's keys as well as store its tone, or the mapping
// would go on hiding the preset.
TEST_F(StylesSettingsModelTest, PresetForSlack) {
  auto person = store->addStyle("Anyone");
  store->setStyleForApps(person.id, slack.ids);
  tab.choosePreset(slack, Preset::friendly);
  for (const auto& key : slack.ids) {
    EXPECT_EQ(storedTone(key), 0) << key;
    EXPECT_EQ(store->styleIDForApp(key), std::nullopt) << key;
  }
  // The picks come out sorted, not in the order of slack.ids, whose first key is
  // com.tinyspeck.slackmacgap.
  EXPECT_EQ(picks(), (std::vector<std::string>{"app.slack.com", "com.tinyspeck.slackmacgap"}));
  // One choice is one step of the revision, although it wrote two keys.
  EXPECT_EQ(tab.revision, 1);
  // Only the mapping is dropped; the person style itself stays in the store for other rows.
  EXPECT_EQ(store->people().size(), 1u);
}

// Choosing a person style lays it over the tone without touching it, so the raw 3 is still there
// to fall back on once the mapping goes. Unlike a preset, it adds nothing to the explicit picks.
TEST_F(StylesSettingsModelTest, PersonStyleForMessagesKeepsToneAndPicks) {
  storeTone("com.apple.Notes", 3);
  auto person = store->addStyle("WhatsApp");
  tab.choosePersonStyle(messages, person);
  EXPECT_EQ(store->styleIDForApp("com.apple.Notes"), person.id);
  EXPECT_EQ(storedTone("com.apple.Notes"), 3);
  EXPECT_TRUE(picks().empty());
  EXPECT_EQ(tab.revision, 1);
  EXPECT_EQ(tab.currentStyle(messages).chipText(), "WhatsApp style");
}

TEST_F(StylesSettingsModelTest, LearnEntryMapsANewStyleThatStaysAfterCancel) {
  ASSERT_EQ(tab.learnEntry(slack), "Learn a Slack style\u2026");
  // Learning creates a style named after the row, maps it to the row's keys and opens the paste
  // sheet by setting pasteTarget, all before a message has been pasted.
  tab.learnNewStyle(slack);
  ASSERT_TRUE(tab.pasteTarget);
  EXPECT_EQ(tab.pasteTarget->name, "Slack");
  for (const auto& key : slack.ids)
    EXPECT_EQ(store->styleIDForApp(key), tab.pasteTarget->id);
  // Both Slack keys become explicit picks here, which choosePersonStyle does not do.
  EXPECT_EQ(picks().size(), 2u);
  EXPECT_EQ(tab.revision, 1);
  // Once a style with the row's name exists there is nothing left to learn, so the entry is gone
  // from the menu.
  EXPECT_EQ(tab.learnEntry(slack), std::nullopt);
  // Cancelling the paste sheet leaves the mapping; learning again reuses the style.
  const std::string id = tab.pasteTarget->id;
  tab.set(tab.pasteTarget, std::nullopt);
  EXPECT_EQ(store->styleIDForApp("com.tinyspeck.slackmacgap"), id);
  tab.learnNewStyle(slack);
  EXPECT_EQ(tab.pasteTarget->id, id);
  EXPECT_EQ(store->people().size(), 1u);
  // Learning again moves the revision a second time even though it found the same style.
  EXPECT_EQ(tab.revision, 2);
}

TEST_F(StylesSettingsModelTest, LearnEntryNameMatching) {
  // The cases fit a comparison that trims the person's name, drops one trailing " web" in either
  // case and then compares exactly. "Gmail WEB" becomes "Gmail" and matches; "Gmail web web" only
  // gets down to "Gmail web", and "gmail" differs in its capital.
  struct Case {
    const char* personName;
    bool hidesGmail;
  } cases[] = {{"Gmail web ", true}, {"Gmail WEB", true}, {"  Gmail", true},
               {"gmail", false},     {"Gmailweb", false}, {"Gmail web web", false}};
  for (const auto& c : cases) {
    auto person = store->addStyle(c.personName);
    EXPECT_EQ(tab.learnEntry(gmail).has_value(), !c.hidesGmail) << c.personName;
    // The style is removed before the next case, or a name that matched would go on hiding the
    // entry for the names after it.
    store->remove(person.id);
  }
  // A remembered application named "… web" gets a style named without it, and its entry goes.
  SettingsStore::Dictionary remembered;
  remembered.entries = {{"example.com", "Example web"}};
  settings->set(FirstUseStyle::appsKey, remembered);
  // Remembered applications follow the built-in rows, so the only one remembered here is the last.
  StyleApp example = tab.apps().back();
  ASSERT_EQ(example.name, "Example web");
  tab.learnNewStyle(example);
  EXPECT_EQ(tab.pasteTarget->name, "Example");
  EXPECT_EQ(tab.learnEntry(example), std::nullopt);
}

TEST_F(StylesSettingsModelTest, AddStyleSheetResults) {
  // The sheet is marked open by hand, so that addAppStyle can be seen to close it.
  tab.addingPerson = true;
  tab.addAppStyle(messages, "");
  // An empty text still makes the style, maps it and counts as an explicit pick; only the sample
  // is left out.
  auto person = styleNamed("Notes");
  EXPECT_TRUE(person.samples.empty());
  EXPECT_EQ(store->styleIDForApp("com.apple.Notes"), person.id);
  EXPECT_EQ(picks(), (std::vector<std::string>{"com.apple.Notes"}));
  EXPECT_FALSE(tab.addingPerson);
  EXPECT_EQ(tab.revision, 1);
  // Spaces only reach the store, which skips them; a message is one pasted sample.
  tab.addAppStyle(messages, "   \n ");
  EXPECT_TRUE(styleNamed("Notes").samples.empty());
  tab.addAppStyle(messages, "see you at 6");
  person = styleNamed("Notes");
  ASSERT_EQ(person.samples.size(), 1u);
  EXPECT_EQ(person.samples[0].source, Source::pasted);
  // Three additions for one application end in one style, since a style with the row's name is
  // reused.
  EXPECT_EQ(store->people().size(), 1u);
  // The revision counts the calls, including the one whose text held only spaces.
  EXPECT_EQ(tab.revision, 3);
}

TEST_F(StylesSettingsModelTest, PastedMessageAndRemovalLeaveTheRevision) {
  tab.learnNewStyle(slack);
  tab.choosePersonStyle(messages, *tab.pasteTarget);
  // The two choices above have moved the revision already, so the checks below compare with this
  // value and not with zero.
  const int revision = tab.revision;
  // A copy is needed because addPastedMessage empties pasteTarget, and a reference into it would
  // be left pointing at a destroyed style.
  PersonStyle slackStyle = *tab.pasteTarget;
  tab.addPastedMessage(slackStyle, "  on my way  ");
  EXPECT_FALSE(tab.pasteTarget);
  EXPECT_EQ(StylesSettingsModel::sampleCountsText(styleNamed("Slack")), "1 pasted");
  EXPECT_EQ(tab.revision, revision);

  // This tone is stored while the person style still covers the row, so it can only come into view
  // after the removal.
  storeTone("com.apple.Notes", 0);
  tab.set(tab.removing, styleNamed("Slack"));
  tab.confirmRemoval();
  EXPECT_FALSE(tab.removing);
  EXPECT_TRUE(store->people().empty());
  // The style was mapped to two rows, and the removal clears its mapping from the keys of both.
  for (const auto& key : {"com.tinyspeck.slackmacgap", "app.slack.com", "com.apple.Notes"})
    EXPECT_EQ(store->styleIDForApp(key), std::nullopt) << key;
  EXPECT_EQ(tab.currentStyle(slack).chipText(), "Professional");
  EXPECT_EQ(tab.currentStyle(messages).chipText(), "Friendly"); // its tone was kept
  EXPECT_EQ(tab.revision, revision);
  // A confirmation whose style was cleared meanwhile does nothing.
  tab.confirmRemoval();
  EXPECT_EQ(tab.revision, revision);
}

TEST_F(StylesSettingsModelTest, ExportPickerResults) {
  // Ann's two messages stand apart in the list, so a result grouped by sender would differ from
  // one in export order.
  ExportPick pick{"id",
                  "chat.txt",
                  {{"Ann", "one"}, {"Bo", "two"}, {"Ann", "three"}, {"Cy", "four"}},
                  {{"Ann", 2}, {"Bo", 1}, {"Cy", 1}}};
  // No sender: the WhatsApp style exists, mapped and picked, without samples.
  tab.learnFromExport(pick, {});
  auto person = styleNamed("WhatsApp");
  EXPECT_TRUE(person.samples.empty());
  EXPECT_EQ(store->styleIDForApp("web.whatsapp.com"), person.id);
  EXPECT_EQ(picks(), (std::vector<std::string>{"net.whatsapp.WhatsApp", "web.whatsapp.com"}));
  EXPECT_EQ(tab.revision, 1);
  // Exact sender names; messages in export order, as export samples of the same style.
  tab.learnFromExport(pick, {"Ann", "Cy", "ann"});
  person = styleNamed("WhatsApp");
  std::vector<std::string> texts;
  for (const auto& sample : person.samples) {
    texts.push_back(sample.text);
    EXPECT_EQ(sample.source, Source::export_);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "three", "four"}));
  // The second call fills the style the first one left empty instead of adding another.
  EXPECT_EQ(store->people().size(), 1u);
  EXPECT_EQ(tab.revision, 2);
}

TEST_F(StylesSettingsModelTest, CountsLine) {
  auto sample = [](Source source) { return PersonStyle::Sample{"x", source, {}}; };
  // A part with a count of zero is left out, one export message takes the singular, and 1234 is
  // written without a thousands separator. The words "No messages yet" stand in when both counts
  // are zero.
  struct Case {
    int exports, pasted;
    const char* text;
  } cases[] = {{1, 3, "1 message from a WhatsApp export, 3 pasted"},
               {2, 0, "2 messages from a WhatsApp export"},
               {0, 1, "1 pasted"},
               {0, 0, "No messages yet"},
               {1234, 0, "1234 messages from a WhatsApp export"}};
  for (const auto& c : cases) {
    PersonStyle person;
    for (int i = 0; i < c.exports; ++i)
      person.samples.push_back(sample(Source::export_));
    for (int i = 0; i < c.pasted; ++i)
      person.samples.push_back(sample(Source::pasted));
    EXPECT_EQ(StylesSettingsModel::sampleCountsText(person), c.text);
  }
}

TEST_F(StylesSettingsModelTest, ImportResultsAndTheirTexts) {
  // The result is either an error or an import. An error becomes the alert's text, which does not
  // mention the file's name.
  tab.finishImport(WhatsAppExportParser::ImportError::noMessages, "a.txt");
  EXPECT_EQ(tab.importError,
            "No messages were found in that file. Check it is a WhatsApp chat export.");
  tab.finishImport(WhatsAppExportParser::ImportError::unreadable, "a.zip");
  EXPECT_EQ(tab.importError, "That file could not be read. Export the chat again from WhatsApp "
                             "and drop the .txt or .zip here.");
  // A successful import fills exportSenders, which is what opens the picker.
  tab.finishImport(WhatsAppExportParser::Import{{{"Ann", "hi"}}, {{"Ann", 1}}}, "My Chat.txt");
  ASSERT_TRUE(tab.exportSenders);
  EXPECT_EQ(tab.exportSenders->fileName, "My Chat.txt");
  // The model makes the id itself, so the test can check its length but not its value.
  EXPECT_EQ(tab.exportSenders->id.size(), 36u);
}

TEST(ExportPickerTextTest, HeaderAndCounts) {
  // One sender is written as a word, while larger numbers are written in digits.
  ExportPick one{"id", "chat.zip", {}, {{"Ann", 1}}};
  EXPECT_EQ(ExportPickerSheet::headerLine(one),
            "\u201Cchat.zip\u201D has messages from one person. Tick whose writing your "
            "WhatsApp style should learn from.");
  ExportPick three{"id", "c.txt", {}, {{"A", 3}, {"B", 2}, {"C", 1}}};
  // The spaces and the full stop belong to the search, so a number such as 13 would not pass for
  // 3.
  EXPECT_NE(ExportPickerSheet::headerLine(three).find(" from 3 people. "), std::string::npos);
  EXPECT_EQ(ExportPickerSheet::countText(1), "1 message");
  EXPECT_EQ(ExportPickerSheet::countText(12), "12 messages");
}

TEST(TryNoteTest, TimeAndFallbackLines) {
  using Draft = OnDeviceStyler::Draft;
  const std::string fellBack = "No local model is set up, so it would paste what you said. (";
  // Milliseconds are shown as seconds with one decimal: 2345 gives 2.3 and 960 rounds up to 1.0.
  // Without a time there is no note. A draft that fell back gives its reason instead, or
  // "unknown", and its time is ignored, as the 4000 shows.
  struct Case {
    Draft draft;
    std::optional<std::string> note;
  } cases[] = {
      {{"x", {}, "person", false, 2345, {}}, "Written on this computer in 2.3s."},
      {{"x", {}, "person", false, 960, {}}, "Written on this computer in 1.0s."},
      {{"x", {}, "person", false, std::nullopt, {}}, std::nullopt},
      {{"x", {}, "person-unavailable:os", true, std::nullopt, {}},
       fellBack + "person-unavailable:os)"},
      {{"x", {}, std::nullopt, true, 4000, {}}, fellBack + "unknown)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TryPersonStyleSheet::noteFor(c.draft), c.note) << c.draft.reason.value_or("-");
}

TEST(StyleChipFlowTest, Geometry) {
  using S = FlowLayoutEngine::Size;
  using R = FlowLayoutEngine::Rect;
  // The 6 is the gap between chips and also between rows.
  auto flow = StyleChipFlow::engine(6);
  const std::vector<S> three(3, S{40, 20});
  // With three chips of 40 in a width of 100, two take 40 + 6 + 40 = 86 and a third would need
  // 132, so it wraps and the height is 20 + 6 + 20 = 46. A chip of 150 keeps its width when
  // placed, but the measured width stops at 100. At width 0 a row still takes one chip. In the
  // last case the first row is as high as its tallest chip, so the next starts at 5 + 24 + 6 = 35.
  struct Case {
    std::vector<S> chips;
    std::optional<double> width;
    S measured;
    std::vector<R> placed; // in a rectangle at (10, 5) as wide as the proposal (else 1000)
  } cases[] = {
      {{}, 100, {0, 0}, {}},
      {three, 100, {86, 46}, {{10, 5, 40, 20}, {56, 5, 40, 20}, {10, 31, 40, 20}}},
      {three, std::nullopt, {132, 20}, {{10, 5, 40, 20}, {56, 5, 40, 20}, {102, 5, 40, 20}}},
      {{{150, 18}}, 100, {100, 18}, {{10, 5, 150, 18}}},
      {{{40, 20}, {40, 20}}, 0, {0, 46}, {{10, 5, 40, 20}, {10, 31, 40, 20}}},
      {{{30, 10}, {30, 24}, {30, 10}},
       66,
       {66, 40},
       {{10, 5, 30, 10}, {46, 5, 30, 24}, {10, 35, 30, 10}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(flow.measure(c.chips, c.width), c.measured) << c.chips.size();
    EXPECT_EQ(flow.place(c.chips, {10, 5, c.width.value_or(1000), 100}), c.placed)
        << c.chips.size();
  }
  // A chip ending exactly on the edge stays in the row.
  EXPECT_EQ(flow.measure({{47, 10}, {47, 10}}, 100), (S{100, 10}));
}

// Linux applications reach their rows through their desktop ids, and the tone chosen on a row
// reaches the instructions of a take into that application.
TEST_F(StylesSettingsModelTest, ALinuxApplicationsTakeFollowsTheToneOfItsRow) {
  struct Case {
    const char* desktopId;
    const char* row;
  };
  for (const Case& c :
       {Case{"org.gnome.Notes", "Notes"}, Case{"slack", "Slack"}, Case{"com.slack.Slack", "Slack"},
        Case{"com.github.eneshecan.WhatsAppForLinux", "WhatsApp"}}) {
    const auto id =
        ApplicationAliases::resolve(std::string(c.desktopId), std::nullopt, std::nullopt);
    ASSERT_TRUE(id) << c.desktopId;
    // The pointer is used after the loop, so builtIn() has to hand out a list that lasts, as the
    // fixture's references also require.
    const StyleApp* row = nullptr;
    for (const auto& app : StyleApp::builtIn())
      if (std::find(app.ids.begin(), app.ids.end(), *id) != app.ids.end())
        row = &app;
    ASSERT_NE(row, nullptr) << c.desktopId;
    EXPECT_EQ(row->name, c.row);
    const NoteSourceContext take{row->name, id, std::nullopt};
    // Two presets are chosen in turn on the same row, so the second passes only if it replaces the
    // first.
    for (auto preset : {OnboardingStylePreset::briefMate, OnboardingStylePreset::friendly}) {
      tab.choosePreset(*row, preset);
      EXPECT_EQ(tab.currentStyle(*row).preset, preset);
      // The instructions are built from the settings and not from the model, which shows that the
      // row's choice was really stored where a take reads it.
      const std::string instructions =
          AppStyleGuide::enhanceInstructions(std::nullopt, take, *settings);
      EXPECT_NE(
          instructions.find(AppStyleGuide::toneSentence(OnboardingStylePresets::tone(preset))),
          std::string::npos)
          << c.desktopId << " " << instructions;
    }
  }
}

} // namespace
} // namespace orv::styles_tab_test
