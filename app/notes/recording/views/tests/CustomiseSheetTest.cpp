// The customise sheet offscreen: its size, cards and badges by role and templates, the one-tap
// latch and the close button.
#include "app/notes/recording/views/CustomiseSheet.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/notes/recording/TemplateManager.h"
#include "app/notes/recording/views/CustomiseCard.h"
#include "app/notes/recording/views/OutputTypeSymbol.h"
#include "base/SettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QApplication>
#include <QLabel>

namespace orv {
namespace {

// Tests the customise sheet as a real, shown widget, with settings and templates behind it and
// callbacks that just record what they were given. A test first writes the role or templates into
// the settings, then calls makeSheet, which builds a new TemplateManager and a sheet over them,
// then finds cards by object name and compares names, badges, states and the recorded calls. One
// QApplication serves the whole process: it is made on first use and never deleted, and its argc
// and argv are static because Qt keeps referring to them.
QApplication& sheetApp() {
  static int argc = 1;
  static char name[] = "customise-sheet-test";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

nlohmann::json storedTemplate(int n, const std::string& name, const std::string& category,
                              double createdAt) {
  // The fixed part has 24 characters and the number is padded to 12 digits, which with the
  // terminating zero makes 37. For n = 7 the id ends in 000000000007, so different small numbers
  // give different ids of the usual UUID length.
  char id[37];
  std::snprintf(id, sizeof id, "5E1B7C2D-0A3F-4B6E-8D9C-%012d", n);
  return {{"id", id},
          {"name", name},
          {"prompt", "Heading:\n"},
          {"category", category},
          {"createdAt", createdAt}};
}

// Holds what a sheet points to. The settings are declared before the template manager and so are
// destroyed after it, and the sheets are locals of the tests, gone before either.
class CustomiseSheetTest : public ::testing::Test {
protected:
  CustomiseSheetTest() { sheetApp(); }

  // Call it before makeSheet, which puts a new manager over the settings. The list replaces what
  // was stored under the key.
  void storeTemplates(const nlohmann::json& list) {
    const std::string text = list.dump();
    settings->set(TemplateManager::storageKey,
                  SettingsStore::Bytes{std::vector<uint8_t>(text.begin(), text.end())});
  }
  std::unique_ptr<CustomiseSheet> makeSheet(bool withTemplateAction = true) {
    // Assigning destroys the manager of an earlier call, so a sheet made before must be gone by
    // then. The tests that loop keep their sheet local to one round for this.
    templates = std::make_unique<TemplateManager>(*settings);
    // Stays an empty function when no action is wanted, which is how the sheet is told that there
    // is none.
    std::function<void(const NoteTemplate&)> onTemplate;
    if (withTemplateAction)
      onTemplate = [this](const NoteTemplate& t) { chosenTemplates.push_back(t); };
    auto sheet = std::make_unique<CustomiseSheet>(
        "the transcript", [this](OutputType t) { chosenTypes.push_back(t); }, onTemplate,
        [this] { ++dismissed; }, CustomiseSheet::Environment{templates.get(), settings.get()});
    sheet->show();
    // Lets the layout run, since the tests compare widths and positions right after this.
    QApplication::processEvents();
    return sheet;
  }
  static std::vector<CustomiseCard*> cards(QWidget& sheet, const char* name) {
    auto found = sheet.findChildren<CustomiseCard*>(name);
    // Orders the cards from left to right as drawn, because findChildren follows the object tree,
    // not the screen. Mapping to the window makes the positions comparable whatever parent a card
    // has.
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) {
      return a->mapTo(a->window(), QPoint()).x() < b->mapTo(b->window(), QPoint()).x();
    });
    return {found.begin(), found.end()};
  }
  static std::vector<std::string> names(const std::vector<CustomiseCard*>& list) {
    std::vector<std::string> out;
    for (auto* c : list)
      out.push_back(c->name());
    return out;
  }
  static std::vector<std::string> badges(const std::vector<CustomiseCard*>& list) {
    std::vector<std::string> out;
    // A card without a badge gives "-", so the list keeps one entry per card and lines up with
    // names().
    for (auto* c : list)
      out.push_back(c->badge().value_or("-"));
    return out;
  }

  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  std::unique_ptr<TemplateManager> templates;
  std::vector<OutputType> chosenTypes;
  std::vector<NoteTemplate> chosenTemplates;
  int dismissed = 0;
};

TEST_F(CustomiseSheetTest, TheRoleChoosesTheCardsAndTheirBadges) {
  using Texts = std::vector<std::string>;
  // One role setting with the card names and badges it should give, from left to right. An empty
  // role means that the setting is left unset.
  struct Case {
    std::optional<std::string> role;
    Texts names;
    Texts badges;
  };
  // The case without a role must come first, because the settings live on through the loop and a
  // role once set is not removed. "Tradie" with a capital gets the general cards: the stored role
  // has to match exactly.
  const std::vector<Case> cases = {
      {std::nullopt,
       {"Email", "Clean Note", "Meeting Minutes", "Quick List", "Task Reminder"},
       {"-", "-", "-", "-", "-"}},
      {"Tradie",
       {"Email", "Clean Note", "Meeting Minutes", "Quick List", "Task Reminder"},
       {"-", "-", "-", "-", "-"}},
      {"tradie",
       {"Job Site Log", "Quote Follow-up", "Email", "Meeting Minutes", "Quick List"},
       {"Tradie", "Tradie", "-", "-", "-"}},
      {"real_estate",
       {"Appraisal Summary", "Open Home Report", "Email", "Meeting Minutes", "Quick List"},
       {"Real Estate", "Real Estate", "-", "-", "-"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role.value_or("(absent)"));
    if (c.role)
      settings->set(userRoleKey, *c.role);
    auto sheet = makeSheet();
    const auto row = cards(*sheet, "outputCard");
    EXPECT_EQ(names(row), c.names);
    EXPECT_EQ(badges(row), c.badges);
    // Equal widths, side by side.
    EXPECT_EQ(row.front()->width(), row.back()->width());
    // Without templates the sheet is 260 high and has no caption or row for them; with templates
    // it is 380.
    EXPECT_EQ(sheet->size(), QSize(780, 260));
    EXPECT_FALSE(sheet->findChild<QLabel*>("templatesCaption"));
    EXPECT_FALSE(sheet->findChild<QWidget*>("templateRow"));
  }
  // Every output type's symbol has an outline of its own, not the placeholder dot.
  for (OutputType type : allCases<OutputType>())
    EXPECT_TRUE(OutputTypeSymbol::isKnown(symbolName(type))) << symbolName(type);
}

TEST_F(CustomiseSheetTest, StoredTemplatesShowNewestFirstWithTheirCategories) {
  // The times 100, 300, 200 are in neither rising nor falling order, so the expected 300, 200, 100
  // can come neither from the stored order nor from simply reversing it.
  storeTemplates(nlohmann::json::array({storedTemplate(1, "Older", "Work", 100),
                                        storedTemplate(2, "Newest", "Field", 300),
                                        storedTemplate(3, "Middle", "Money", 200)}));
  auto sheet = makeSheet();
  EXPECT_EQ(sheet->size(), QSize(780, 380));
  auto* caption = sheet->findChild<QLabel*>("templatesCaption");
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->text(), "YOUR TEMPLATES");
  EXPECT_TRUE(sheet->findChild<QWidget*>("templatesDivider"));
  const auto row = cards(*sheet, "templateCard");
  EXPECT_EQ(names(row), (std::vector<std::string>{"Newest", "Middle", "Older"}));
  EXPECT_EQ(badges(row), (std::vector<std::string>{"Field", "Money", "Work"}));
  for (auto* card : row)
    EXPECT_EQ(card->symbol(), "doc.text.fill");
  // The template row lies below the output row.
  const auto outputs = cards(*sheet, "outputCard");
  EXPECT_GT(row[0]->mapTo(sheet.get(), QPoint()).y(),
            outputs[0]->mapTo(sheet.get(), QPoint()).y() + outputs[0]->height());
}

TEST_F(CustomiseSheetTest, OneTapOnlyAndCloseStillWorks) {
  storeTemplates(nlohmann::json::array({storedTemplate(1, "Stand-up", "Team", 1)}));
  auto sheet = makeSheet();
  auto outputs = cards(*sheet, "outputCard");
  auto templateCard = cards(*sheet, "templateCard").at(0);
  outputs[3]->click(); // Quick List for the role "other"
  EXPECT_EQ(chosenTypes, std::vector<OutputType>{OutputType::quickList});
  EXPECT_TRUE(sheet->isEnhancing());
  EXPECT_EQ(sheet->selectedOutputType(), OutputType::quickList);
  EXPECT_TRUE(outputs[3]->isSelected());
  // The whole row is disabled, the chosen card included; that one differs just by being selected.
  for (auto* card : outputs)
    EXPECT_FALSE(card->isEnabled());
  EXPECT_FALSE(templateCard->isEnabled());

  // Further taps, on the selected card too, and the actions themselves do nothing.
  outputs[3]->click();
  outputs[0]->click();
  templateCard->click();
  // Calling the actions directly goes past the disabled buttons, which shows that the sheet itself
  // holds the latch.
  sheet->selectOutputType(OutputType::email);
  sheet->selectOutputType(OutputType::quickList);
  sheet->selectTemplate(templates->templates()[0]);
  EXPECT_EQ(chosenTypes.size(), 1u);
  EXPECT_TRUE(chosenTemplates.empty());
  EXPECT_EQ(sheet->selectedOutputType(), OutputType::quickList);
  EXPECT_FALSE(sheet->selectedTemplate());

  // Close works while busy and calls only onDismiss; the sheet stays busy.
  auto* close = sheet->findChild<QAbstractButton*>("close");
  ASSERT_TRUE(close);
  EXPECT_TRUE(close->isEnabled());
  close->click();
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(chosenTypes.size(), 1u);
  EXPECT_TRUE(sheet->isEnhancing());
}

TEST_F(CustomiseSheetTest, ATemplateTapHandsTheTemplateOverWhenThereIsAnAction) {
  storeTemplates(nlohmann::json::array({storedTemplate(7, "Stand-up", "Team", 1)}));
  for (bool withAction : {true, false}) {
    SCOPED_TRACE(withAction);
    // Only the templates are cleared between the rounds. The chosen types and the dismissal count
    // have to stay empty and 0 through both.
    chosenTemplates.clear();
    auto sheet = makeSheet(withAction);
    auto* card = cards(*sheet, "templateCard").at(0);
    card->click();
    // The sheet turns busy and marks the card with or without an action; the action decides just
    // whether the template is handed on.
    EXPECT_TRUE(sheet->isEnhancing());
    EXPECT_TRUE(card->isSelected());
    ASSERT_TRUE(sheet->selectedTemplate());
    EXPECT_EQ(sheet->selectedTemplate()->name, "Stand-up");
    EXPECT_FALSE(sheet->selectedOutputType());
    EXPECT_EQ(chosenTemplates.size(), withAction ? 1u : 0u);
    // Busy with nothing called: output cards ignore taps too.
    cards(*sheet, "outputCard")[0]->click();
    EXPECT_TRUE(chosenTypes.empty());
    EXPECT_EQ(dismissed, 0);
  }
}

} // namespace
} // namespace orv
