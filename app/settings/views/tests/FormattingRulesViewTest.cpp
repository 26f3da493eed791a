// The formatting rules page offscreen, on a real rules file, a ManualClock for the prompts'
// delayed commits and a scripted workspace for the running applications.
#include "app/settings/views/FormattingRulesView.h"
#include "app/dictation/corrections/CorrectionLearningService.h"
#include "app/dictation/take/views/SourceAppIcon.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/settings/views/FormattingChipFlow.h"
#include "app/settings/views/FormattingCustomRuleEditor.h"
#include "app/settings/views/FormattingPlacesEditor.h"
#include "app/settings/views/FormattingPromptEditor.h"
#include "app/settings/views/FormattingPromptSlot.h"
#include "app/settings/views/FormattingStylePicker.h"
#include "app/settings/views/FormattingSymbolButton.h"
#include "app/settings/views/PillSegmentedControl.h"
#include "app/settings/views/SettingsCard.h"
#include "app/settings/views/SettingsToggle.h"
#include "app/settings/views/SoftButton.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/workspace/DesktopEntries.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <set>

namespace orv {
namespace {

namespace fs = std::filesystem;
using Rule = FormattingRules::Rule;
using Scope = FormattingRules::Scope;
using Style = FormattingRules::Style;

// Returns the process's QApplication, making one if there is none yet. A process can hold a single
// application object, so one created by another suite has to be reused.
QApplication& formattingApp() {
  // QApplication keeps referring to argc and argv for as long as it lives, so they are static. The
  // application itself is created once and not deleted.
  static int argc = 1;
  static char name[] = "formatting-test";
  static char* argv[] = {name, nullptr};
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
    return *existing;
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Types `text` one character at a time, `gap` apart on the clock.
void typeSlowly(QPlainTextEdit* editor, const std::string& text, ManualClock& clock, double gap) {
  // insertPlainText writes at the cursor, hence the move to the end before each character. The
  // clock advances after the last character too, so on return `gap` seconds have already passed
  // since the final edit.
  for (char c : text) {
    editor->moveCursor(QTextCursor::End);
    editor->insertPlainText(QString(QChar(c)));
    clock.advanceSeconds(gap);
  }
}

// Fixture with a real rules store on a temporary file, a clock that moves when a test advances it,
// a scripted list of running applications and one desktop entry. A test acts on the page's widgets
// and then reads the store, or changes the store first and looks at the page.
class FormattingRulesViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    formattingApp();
    folder_ = test::tempFolder("formatting");
    fs::create_directories(folder_ / "applications");
    // Gives the identifier org.example.Notes a display name, "Notes", that the chips and their
    // remove buttons can find.
    std::ofstream(folder_ / "applications" / "org.example.Notes.desktop")
        << "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n";
    entries_ = std::make_unique<DesktopEntries>(std::vector<fs::path>{folder_ / "applications"});
    // The OrvindleMac folder is not created here, so the store has to make it when it first saves.
    store_ =
        std::make_unique<FormattingRulesStore>(folder_ / "OrvindleMac" / "formatting-rules.json");
  }

  // Builds the page on the fixture's objects through plain pointers, so a page must be gone before
  // store_ is replaced. The tests hold it in a local, which is destroyed before the fixture's
  // members.
  std::unique_ptr<FormattingRulesView> showPage() {
    auto page = std::make_unique<FormattingRulesView>(
        FormattingRulesView::Environment{store_.get(), &clock_, &workspace_, entries_.get()});
    page->resize(680, 1400);
    page->show();
    QApplication::processEvents();
    // The size hint is read after a round of events, once the page has been laid out. The page
    // then grows past 1400 pixels if its content needs more height.
    page->resize(680, std::max(1400, page->sizeHint().height()));
    QApplication::processEvents();
    return page;
  }

  // Returns a copy of the rule as the store holds it now, so call it again after each change. The
  // id must exist, because the result is dereferenced unchecked.
  Rule stored(const std::string& id) const { return *store_->rule(id); }
  Rule email() const { return stored(FormattingRules::emailRuleID); }

  fs::path folder_;
  ManualClock clock_;
  ScriptedWorkspace workspace_;
  std::unique_ptr<DesktopEntries> entries_;
  std::unique_ptr<FormattingRulesStore> store_;
};

TEST_F(FormattingRulesViewTest, PromptEditorCommitsOncePerPause) {
  std::vector<std::string> commits;
  FormattingPromptEditor editor(
      "Be brief", "placeholder", [&](const std::string& p) { commits.push_back(p); }, clock_);
  clock_.advanceSeconds(1);
  EXPECT_TRUE(commits.empty()); // shown with the stored prompt: nothing to commit

  // The last character is followed by 0.1 s from typeSlowly, then 0.29 s makes 0.39 s without a
  // commit, and 0.02 s more makes 0.41 s with one. The pause is thus about 0.4 s, counted from the
  // last edit: the three characters give one commit, not three.
  typeSlowly(editor.editor(), " ok", clock_, 0.1);
  EXPECT_TRUE(commits.empty());
  clock_.advanceSeconds(0.29);
  EXPECT_TRUE(commits.empty());
  clock_.advanceSeconds(0.02);
  EXPECT_EQ(commits, std::vector<std::string>{"Be brief ok"});

  editor.setPrompt("Be brief ok"); // the store now holds it; the text stays as typed
  typeSlowly(editor.editor(), "!", clock_, 0.1);
  // textCursor() returns a copy, but deleting through it still edits the document. The text is
  // back to what setPrompt declared as stored, so the pause ends without a second commit.
  editor.editor()->textCursor().deletePreviousChar(); // back to the stored text
  clock_.advanceSeconds(1);
  EXPECT_EQ(commits.size(), 1u);

  editor.editor()->clear();
  EXPECT_EQ(editor.editor()->placeholderText(), "placeholder");
  // An emptied prompt is a real change and is committed as an empty string.
  clock_.advanceSeconds(0.4);
  EXPECT_EQ(commits.back(), "");
}

TEST_F(FormattingRulesViewTest, PromptEditorGoingAwayCommitsNothing) {
  int commits = 0;
  auto editor = std::make_unique<FormattingPromptEditor>(
      "", "", [&](auto&) { ++commits; }, clock_);
  // Leaves a commit pending: 0.1 s has passed since the last character, less than the pause.
  typeSlowly(editor->editor(), "abc", clock_, 0.1);
  editor.reset();
  // Runs the clock well past the pause. A callback still registered for the destroyed editor would
  // fire here and be counted.
  clock_.advanceSeconds(1);
  EXPECT_EQ(commits, 0);
}

TEST_F(FormattingRulesViewTest, PromptCounterTurnsAmberPast500AndTheCommitIsCut) {
  std::string committed;
  FormattingPromptEditor editor(
      "", "", [&](const std::string& p) { committed = p; }, clock_);
  // One text length with the counter text and colour it must give. The limit itself, 500, is not
  // yet amber; 501 is.
  struct CounterCase {
    size_t length;
    std::string text;
    bool amber;
  };
  for (const auto& c : std::vector<CounterCase>{
           {500, "500/500", false}, {501, "501/500", true}, {600, "600/500", true}}) {
    // The clock stands still during the loop, so no length is committed on the way and the 600
    // characters of the last case are what the pause below commits.
    editor.editor()->setPlainText(QString(int(c.length), 'a'));
    EXPECT_EQ(editor.counter()->text().toStdString(), c.text);
    // The colour is looked for as text in the style sheet, in the form with the alpha digits
    // first, so writing the same colour another way there would fail this check.
    EXPECT_EQ(editor.counter()->styleSheet().contains("#fff59e0b"), c.amber) << c.length;
  }
  clock_.advanceSeconds(0.4);
  EXPECT_EQ(committed, std::string(500, 'a'));
  EXPECT_EQ(editor.text().size(), 600u); // the editor keeps what was typed
}

TEST_F(FormattingRulesViewTest, NewRuleRowAddsCleanedNamesAndCancels) {
  auto page = showPage();
  EXPECT_TRUE(page->noRulesCard()->isVisible());
  EXPECT_FALSE(page->newRuleRow()->isVisible());
  page->addRuleButton()->click();
  ASSERT_TRUE(page->newRuleRow()->isVisible());
  EXPECT_FALSE(page->addRuleButton()->isVisible());

  // A name of spaces is refused on both routes: the button is disabled, and Return adds nothing
  // and leaves the row and its text as they were.
  QTest::keyClicks(page->newRuleField(), "   ");
  EXPECT_FALSE(page->addButton()->isEnabled());
  QTest::keyClick(page->newRuleField(), Qt::Key_Return);
  EXPECT_TRUE(store_->customRules().empty());
  EXPECT_TRUE(page->newRuleRow()->isVisible());
  EXPECT_EQ(page->newRuleField()->text(), "   ");

  // A long name is cut, not refused: 80 characters typed become 60 stored.
  page->newRuleField()->setText(QString(80, 'r'));
  ASSERT_TRUE(page->addButton()->isEnabled());
  page->addButton()->click();
  ASSERT_EQ(store_->customRules().size(), 1u);
  EXPECT_EQ(store_->customRules()[0].name, std::string(60, 'r'));
  EXPECT_FALSE(page->newRuleRow()->isVisible());
  EXPECT_FALSE(page->noRulesCard()->isVisible());
  ASSERT_EQ(page->customCards().size(), 1u);

  page->addRuleButton()->click();
  EXPECT_TRUE(page->newRuleField()->text().isEmpty());
  // Spaces at the ends are dropped and runs inside shrink to one, so "  Team   chat " is stored as
  // "Team chat".
  QTest::keyClicks(page->newRuleField(), "  Team   chat ");
  QTest::keyClick(page->newRuleField(), Qt::Key_Return);
  EXPECT_EQ(store_->customRules().back().name, "Team chat");

  // Cancelling stores nothing, so the count stays at two, and the draft is gone when the row opens
  // again.
  page->addRuleButton()->click();
  QTest::keyClicks(page->newRuleField(), "Draft");
  page->cancelButton()->click();
  EXPECT_EQ(store_->customRules().size(), 2u);
  page->addRuleButton()->click();
  EXPECT_TRUE(page->newRuleField()->text().isEmpty());
}

TEST_F(FormattingRulesViewTest, EmailCardDimsWhenOffAndStillSaves) {
  // Puts a different prompt into the stored e-mail rule. The page must go on showing its fixed
  // wording, and the later changes of switch and style must leave this prompt untouched in the
  // store.
  auto stale = email();
  stale.prompt = "Something else";
  store_->update(stale);
  auto page = showPage();
  EXPECT_TRUE(page->emailWording()->text().contains("Format as an email"));
  EXPECT_FALSE(page->emailWording()->text().contains("Something else"));
  EXPECT_DOUBLE_EQ(page->emailCard()->contentOpacity(), 1.0);

  // Switching the rule off fades the card's content to 0.55 but does not disable it: the style
  // picked next is still stored, and picking it does not switch the rule on again.
  page->emailSwitch()->click();
  EXPECT_FALSE(email().isEnabled);
  EXPECT_DOUBLE_EQ(page->emailCard()->contentOpacity(), 0.55);
  page->emailPicker()->segments()->segment(1)->click();
  EXPECT_EQ(email().style, Style::casual);
  EXPECT_FALSE(email().isEnabled);
  EXPECT_EQ(email().prompt, "Something else");
  EXPECT_EQ(page->emailPicker()->description()->text(), "Normal capitals, lighter punctuation.");
  // Opens a second store on the same file, so the comparison is with what reached the disk and not
  // with the first store's memory.
  EXPECT_EQ(FormattingRulesStore(store_->fileURL()).rules(), store_->rules()); // saved
}

TEST_F(FormattingRulesViewTest, RawHidesThePromptEditorAndKeepsThePrompt) {
  auto page = showPage();
  // The slot stays for the life of the page, while the editor inside it comes and goes:
  // slot->editor() is null while the raw style is chosen. Ask the slot again after a style change
  // and do not keep the old editor pointer.
  auto* slot = page->allAppsPrompt();
  ASSERT_NE(slot->editor(), nullptr);
  slot->editor()->editor()->setPlainText("Use British spelling");
  clock_.advanceSeconds(0.4);
  EXPECT_EQ(stored(FormattingRules::allAppsRuleID).prompt, "Use British spelling");

  // Segment 3 is the raw style. The prompt is not shown then, but it stays in the rule, and the
  // new editor made on going back to segment 0 starts from it.
  page->allAppsPicker()->segments()->segment(3)->click();
  EXPECT_EQ(slot->editor(), nullptr);
  // isHidden reads the widget's own hidden state, so the result does not depend on whether its
  // parents are on screen.
  EXPECT_FALSE(slot->rawNotice()->isHidden());
  EXPECT_EQ(stored(FormattingRules::allAppsRuleID).prompt, "Use British spelling");
  page->allAppsPicker()->segments()->segment(0)->click();
  ASSERT_NE(slot->editor(), nullptr);
  EXPECT_EQ(slot->editor()->text(), "Use British spelling");
  EXPECT_TRUE(slot->rawNotice()->isHidden());
}

TEST_F(FormattingRulesViewTest, CustomRuleControlsChangeOnlyTheirOwnField) {
  store_->addCustomRule("Chat");
  auto page = showPage();
  const std::string id = store_->customRules()[0].id;
  auto* editor = page->customEditor(id);
  ASSERT_NE(editor, nullptr);
  // The rule was added without any app or site, which is what the warning is about. It goes when
  // the first place is added and returns when the last one is removed.
  EXPECT_FALSE(editor->missingPlaceWarning()->isHidden());
  EXPECT_EQ(editor->enabledSwitch()->accessibleName(), "Chat rule");

  // A prompt typed, then the switch flipped before the commit lands: both stay.
  editor->promptSlot()->editor()->editor()->setPlainText("Short lines");
  // The switch is stored at once, while the prompt waits for its pause. When that commit lands 0.4
  // s later it must change the prompt alone; writing back a rule copied before the click would
  // turn the rule on again.
  editor->enabledSwitch()->click();
  EXPECT_FALSE(stored(id).isEnabled);
  EXPECT_DOUBLE_EQ(page->customCards()[0]->contentOpacity(), 0.55);
  clock_.advanceSeconds(0.4);
  EXPECT_EQ(stored(id).prompt, "Short lines");
  EXPECT_FALSE(stored(id).isEnabled);
  // The editor's text is the editor's own: a store change elsewhere does not reset it.
  EXPECT_EQ(page->customEditor(id)->promptSlot()->editor()->text(), "Short lines");

  editor->placesEditor()->siteField()->setText("chat.example.com");
  editor->placesEditor()->addSiteButton()->click();
  // The editor is asked for by id again after each change of places instead of being reached
  // through the earlier pointer.
  EXPECT_TRUE(page->customEditor(id)->missingPlaceWarning()->isHidden());
  auto chips = page->customEditor(id)->placesEditor()->chipFlow()->chips();
  ASSERT_EQ(chips.size(), 1u);
  // Clicks the button found inside the chip, which removes the place. The store has changed by the
  // next line; the page is checked after a round of events.
  chips[0]->findChild<QAbstractButton*>()->click();
  EXPECT_TRUE(stored(id).scopes.empty());
  QApplication::processEvents();
  EXPECT_FALSE(page->customEditor(id)->missingPlaceWarning()->isHidden());
  // With no places left there is no chip flow at all, so callers must be ready for null.
  EXPECT_EQ(page->customEditor(id)->placesEditor()->chipFlow(), nullptr);

  page->customEditor(id)->deleteButton()->click();
  EXPECT_TRUE(store_->customRules().empty());
  QApplication::processEvents();
  EXPECT_TRUE(page->customCards().empty());
  EXPECT_TRUE(page->noRulesCard()->isVisible());
}

TEST_F(FormattingRulesViewTest, AddSiteNormalisesRejectsAndClearsTheError) {
  auto page = showPage();
  auto* places = page->emailPlaces();
  EXPECT_EQ(places->siteField()->placeholderText(), "Add a site, such as notion.so");
  // One entry typed into the site field and what must follow. A case with neither a place nor an
  // error is one that is quietly ignored.
  struct SiteCase {
    std::string typed;
    std::optional<std::string> added; // the place stored, if any
    std::optional<std::string> error; // the error shown afterwards
    std::string left;                 // what stays in the field
  };
  // The same message is expected for each kind of entry that is refused.
  const std::string tryText = "That is not a website address. Try notion.so.";
  const std::vector<SiteCase> cases = {
      {"  HTTPS://www.Mail.Example.com:443/inbox?x=1  ", "mail.example.com", std::nullopt, ""},
      {"https://ada@post.example.org", "post.example.org", std::nullopt, ""},
      {"intranet", std::nullopt, tryText, "intranet"},
      {".example.com", std::nullopt, tryText, ".example.com"},
      {"   ", std::nullopt, std::nullopt, "   "},
      {"example.", std::nullopt, tryText, "example."},
  };
  // The cases share one page and run in order, so a result can depend on the case before. The
  // blank entry follows a refused one and expects no error, which shows that submitting blanks
  // clears the old message while leaving the field alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto before = email().scopes;
    places->siteField()->setText(QString::fromStdString(c.typed));
    QTest::keyClick(places->siteField(), Qt::Key_Return);
    auto after = email().scopes;
    if (c.added) {
      ASSERT_EQ(after.size(), before.size() + 1);
      EXPECT_EQ(after.back(), (Scope{Scope::Kind::site, *c.added}));
    } else {
      EXPECT_EQ(after, before);
    }
    EXPECT_EQ(places->hostError(), c.error);
    EXPECT_EQ(places->hostErrorLabel()->isVisible(), c.error.has_value());
    EXPECT_EQ(places->siteField()->text().toStdString(), c.left);
  }
  // Typing does not clear an error; the same host again adds no second place.
  places->siteField()->setText("nope");
  places->addSiteButton()->click();
  places->siteField()->setText("mail.example.com");
  EXPECT_TRUE(places->hostError().has_value());
  const auto count = email().scopes.size();
  // The host is already a place from the first case, so the count does not move, yet the entry is
  // accepted and the earlier error goes.
  places->addSiteButton()->click();
  EXPECT_EQ(email().scopes.size(), count);
  EXPECT_FALSE(places->hostError().has_value());
}

TEST_F(FormattingRulesViewTest, AddAppMenuListsRunningRegularAppsByName) {
  using App = Workspace::Application;
  using Running = Workspace::RunningApplication;
  // Applications with this policy are left out of the menu, as are Orvindle itself and the entry
  // without an identifier.
  const auto background = Workspace::ActivationPolicy::accessory;
  workspace_.setRunningApplications({
      Running{App{"zed", "dev.zed.Zed", 1}, {}},
      Running{App{"Notes", "org.example.Notes", 2}, {}},
      Running{App{"Orvindle", CorrectionLearningService::ownBundleIdentifier(), 3}, {}},
      Running{App{"Tray", "org.example.Tray", 4}, background},
      Running{App{"No id", std::nullopt, 5}, {}},
      Running{App{"Alpha", "org.example.Alpha", 6}, {}},
      Running{App{"ZEBRA", "org.example.Zebra", 7}, {}},
      Running{App{std::nullopt, "org.example.Nameless", 8}, {}},
  });
  auto page = showPage();
  auto* places = page->emailPlaces();
  // Fills the menu without opening it, since its items are made when it is about to be shown.
  emit places->addAppMenu()->aboutToShow();
  std::vector<std::string> titles;
  for (auto* action : places->addAppMenu()->actions())
    titles.push_back(action->text().toStdString());
  // Names are sorted without regard to case, so ZEBRA comes before zed. The application without a
  // name is listed by its identifier but sorted ahead of the named ones; sorted by its title it
  // would stand between Notes and ZEBRA.
  EXPECT_EQ(titles,
            (std::vector<std::string>{"org.example.Nameless", "Alpha", "Notes", "ZEBRA", "zed"}));
  // Item 2 is Notes in the order just checked.
  places->addAppMenu()->actions()[2]->trigger();
  places->addAppMenu()->actions()[2]->trigger(); // already a place: nothing changes
  const auto scopes = email().scopes;
  EXPECT_EQ(std::count(scopes.begin(), scopes.end(), Scope{Scope::Kind::app, "org.example.Notes"}),
            1);
  // Each chip's remove button is named after what the chip reads, the application's name.
  std::set<QString> removeNames;
  // Lets the page finish its update before the chips' buttons are collected.
  QApplication::processEvents();
  for (auto* button : places->chipFlow()->findChildren<QAbstractButton*>())
    removeNames.insert(button->accessibleName());
  EXPECT_TRUE(removeNames.count("Remove Notes")) << removeNames.size();
  EXPECT_TRUE(removeNames.count("Remove Evolution")) << "the built-in rule's mail client";
  EXPECT_FALSE(removeNames.count("Remove com.apple.mail"));
  // With nothing else running the menu still opens, and says why it offers nothing.
  workspace_.setRunningApplications(
      {Running{App{"Orvindle", CorrectionLearningService::ownBundleIdentifier(), 3}, {}},
       Running{App{"Tray", "org.example.Tray", 4}, background}});
  // Each item's text and whether it can be chosen. The expected result is a single disabled item
  // that carries the explanation.
  std::vector<std::pair<std::string, bool>> shown;
  bool opened = false;
  // The button's menu runs its own event loop: look at it from inside, then close it.
  QTimer::singleShot(50, places, [&] {
    QMenu* menu = places->addAppMenu();
    opened = menu->isVisible();
    for (auto* action : menu->actions())
      shown.emplace_back(action->text().toStdString(), action->isEnabled());
    // Ends the menu's event loop. Without this the click below would not return.
    menu->close();
  });
  // Blocks until the menu closes, which is why the timer is set before this call and its results
  // are read after it.
  places->addAppButton()->click();
  EXPECT_TRUE(opened);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{
                       {FormattingPlacesEditor::noAppsText, false}}));
  // The chip names the application from its desktop entry; an unknown one by its identifier.
  EXPECT_EQ(FormattingChipFlow::chipLabel({Scope::Kind::app, "org.example.Notes"}, *entries_),
            "Notes");
  EXPECT_EQ(FormattingChipFlow::chipLabel({Scope::Kind::app, "../../etc/passwd"}, *entries_),
            "../../etc/passwd");
  EXPECT_EQ(FormattingChipFlow::chipLabel({Scope::Kind::site, "example.com"}, *entries_),
            "example.com");
  // The built-in e-mail rule's application, not installed here, as this desktop's mail client.
  EXPECT_EQ(FormattingChipFlow::chipLabel({Scope::Kind::app, "com.apple.mail"}, *entries_),
            "Evolution");
}

// Each item of the "Add app" menu shows the application's icon where its desktop entry has
// one, and its name alone otherwise.
TEST_F(FormattingRulesViewTest, AddAppMenuItemsShowTheApplicationsIcon) {
  using App = Workspace::Application;
  using Running = Workspace::RunningApplication;
  const fs::path apps = folder_ / "applications";
  QImage red(32, 32, QImage::Format_ARGB32);
  // A plain fill of a known colour, so that one pixel is enough to recognise this icon later.
  red.fill(QColor(220, 30, 30));
  ASSERT_TRUE(red.save(QString::fromStdString((folder_ / "alpha.png").string()), "PNG"));
  std::ofstream(apps / "org.example.Alpha.desktop")
      << "[Desktop Entry]\nType=Application\nName=Alpha\nExec=alpha\nIcon="
      << (folder_ / "alpha.png").string() << "\n";
  // This entry names an icon file that does not exist. The item must then show no icon, just like
  // one whose entry names none.
  std::ofstream(apps / "org.example.Broken.desktop")
      << "[Desktop Entry]\nType=Application\nName=Broken\nExec=broken\nIcon="
      << (folder_ / "missing.png").string() << "\n";
  // The icons come from this shared index and not from the entries_ given to the page. It is built
  // after the files above are written, and cleared at the end because it outlives the test.
  SourceAppIcon::setDesktopEntries(std::make_shared<DesktopEntries>(std::vector<fs::path>{apps}));
  workspace_.setRunningApplications({
      Running{App{"Alpha", "org.example.Alpha", 1}, {}},
      Running{App{"Broken", "org.example.Broken", 2}, {}},
      Running{App{"Notes", "org.example.Notes", 3}, {}}, // its entry names no icon
      Running{App{"zed", "dev.zed.Zed", 4}, {}},         // no entry at all
  });
  auto page = showPage();
  auto* menu = page->emailPlaces()->addAppMenu();
  emit menu->aboutToShow();
  // The expected items in menu order, with whether each one has an icon.
  struct Item {
    std::string name;
    bool icon;
  } expected[] = {{"Alpha", true}, {"Broken", false}, {"Notes", false}, {"zed", false}};
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(actions[i]->text().toStdString(), expected[i].name);
    EXPECT_EQ(!actions[i]->icon().isNull(), expected[i].icon);
  }
  // Takes the middle pixel of the icon at 16 by 16. The whole picture is one colour, so scaling
  // down from 32 does not change it, and a match proves that the icon came from the entry's file.
  const QImage shown = actions[0]->icon().pixmap(16, 16).toImage();
  EXPECT_EQ(shown.pixelColor(8, 8), QColor(220, 30, 30));
  // Built afresh each time: an icon installed since is found.
  std::ofstream(apps / "org.example.Notes.desktop")
      << "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\nIcon="
      << (folder_ / "alpha.png").string() << "\n";
  // Writing the file is not enough for the test: the shared index is replaced as well, and then
  // the menu is filled again.
  SourceAppIcon::setDesktopEntries(std::make_shared<DesktopEntries>(std::vector<fs::path>{apps}));
  emit menu->aboutToShow();
  EXPECT_FALSE(menu->actions()[2]->icon().isNull());
  SourceAppIcon::setDesktopEntries(nullptr);
}

TEST_F(FormattingRulesViewTest, AFailedSaveShowsOneWarningLineUntilASaveSucceeds) {
  // An ordinary file stands where the store needs a folder, so OrvindleMac cannot be created
  // beneath it and each save fails until the file is removed.
  const auto blocker = folder_ / "blocker";
  std::ofstream(blocker) << "x";
  store_ = std::make_unique<FormattingRulesStore>(blocker / "OrvindleMac" / "rules.json");
  auto page = showPage();
  EXPECT_FALSE(page->saveErrorLine()->isVisible());
  // The click changes a rule and so makes the store save. The line on the page must contain the
  // store's own error text.
  page->emailSwitch()->click();
  EXPECT_TRUE(page->saveErrorLine()->isVisible());
  EXPECT_TRUE(
      page->saveErrorLine()->text().contains(QString::fromStdString(*store_->lastSaveError())));
  fs::remove(blocker);
  // With the blocker gone the store can create its folders, and the next successful save takes the
  // warning away.
  page->emailSwitch()->click();
  EXPECT_FALSE(page->saveErrorLine()->isVisible());
}

// Saves the page as a PNG and tells whether it shows more than a blank fill.
bool formattingPageRenders(QWidget& page, const std::string& name) {
  QApplication::processEvents();
  // Converting to RGB32 drops the alpha channel, so the colours counted below differ in what is
  // seen and not in transparency.
  const QImage shot = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const auto folder = orv::testing::pictureFolder("screenshots");
  fs::create_directories(folder);
  EXPECT_TRUE(shot.save(QString::fromStdString((folder / (name + ".png")).string()), "PNG"));
  // Samples every third pixel in both directions. A blank or nearly blank page gives a handful of
  // colours; at least ten are required, and at least 100 pixels each way.
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 3)
    for (int x = 0; x < shot.width(); x += 3)
      colours.insert(shot.pixel(x, y));
  return shot.width() >= 100 && shot.height() >= 100 && colours.size() >= 10;
}

TEST_F(FormattingRulesViewTest, ScreenshotsInBothAppearances) {
  // The palette belongs to the whole application, so it is kept here and put back after the loop.
  // Inside the loop it is set before the page is built.
  const QPalette original = QApplication::palette();
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    QPalette palette = original;
    palette.setColor(QPalette::Window, dark ? QColor(24, 24, 24) : QColor(245, 246, 243));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    QApplication::setPalette(palette);
    const std::string suffix = dark ? "-dark" : "-light";
    // A new store for each appearance, so the second round also starts without custom rules. The
    // page of the round before has been destroyed by now, as it must be, since it points to the
    // old store.
    store_ = std::make_unique<FormattingRulesStore>(test::tempFolder(suffix) / "OrvindleMac" /
                                                    "formatting-rules.json");
    {
      // The inner block destroys this page before rules are added, so the next picture comes from
      // a page built with the rules already there.
      auto page = showPage();
      EXPECT_TRUE(formattingPageRenders(*page, "formatting-no-rules" + suffix));
    }
    auto off = store_->addCustomRule("Slack");
    store_->addScope(Scope::Kind::app, "org.example.Notes", off);
    store_->addScope(Scope::Kind::site, "app.slack.com", off);
    // Reads the rule again because addScope changed the store and not this copy. Passing the old
    // copy to update would write the rule back without its two places.
    off = *store_->rule(off.id);
    off.isEnabled = false;
    off.prompt = "Short and friendly.";
    store_->update(off);
    // The second rule is raw and has no places, so the picture also covers a card in that state
    // beside the switched-off one.
    auto raw = store_->addCustomRule("Terminal notes");
    raw.style = Style::raw;
    store_->update(raw);
    auto page = showPage();
    EXPECT_TRUE(formattingPageRenders(*page, "formatting-two-rules" + suffix));
    // The third picture is of the same page with the new-rule row open and a name typed but not
    // added.
    page->addRuleButton()->click();
    QTest::keyClicks(page->newRuleField(), "Docs");
    EXPECT_TRUE(formattingPageRenders(*page, "formatting-new-rule" + suffix));
  }
  QApplication::setPalette(original);
}

} // namespace
} // namespace orv
