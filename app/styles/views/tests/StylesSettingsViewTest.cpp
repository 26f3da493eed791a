// The Styles tab offscreen, on a settings file and a person-style store of the test's own: the
// page in the settings pane, the availability note, the rows' menus, the cards, the import of
// exports written by the test, the four sheets and their results; pictures go to the test folder.
#include "app/dictation/styler/StylingEngineName.h"
#include "app/settings/views/SettingsCard.h"
#include "app/styles/views/SettingsStylePages.h"
#include "app/styles/views/tests/StylesTabFixture.h"
#include "base/tests/PictureFolder.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "base/WorkerPool.h"
#include <chrono>
#include <thread>

#include <set>

namespace orv::styles_tab_test {
namespace {

// Visibility is asked relative to the root, so this also works on a page that was never shown on
// screen. The result is a set: repeated texts count once and their order is lost.
std::set<std::string> texts(QWidget& root) {
  std::set<std::string> out;
  for (auto* label : root.findChildren<QLabel*>())
    if (label->isVisibleTo(&root))
      out.insert(label->text().toStdString());
  for (auto* button : root.findChildren<QAbstractButton*>())
    if (button->isVisibleTo(&root))
      out.insert(button->text().toStdString());
  return out;
}

// The first visible match wins, which matters when several cards have a button of the same title.
// The tests click the result directly, so a missing button ends the run instead of failing one
// check.
QPushButton* button(QWidget& root, const std::string& title) {
  for (auto* candidate : root.findChildren<QPushButton*>())
    if (candidate->text().toStdString() == title && candidate->isVisibleTo(&root))
      return candidate;
  return nullptr;
}

// The text must match exactly, including the ellipsis of the learn entries. A section heading is
// an action too and would be found by its text.
QAction* action(QMenu* menu, const std::string& text) {
  for (auto* candidate : menu->actions())
    if (candidate->text().toStdString() == text)
      return candidate;
  return nullptr;
}

// A heading is written with "# " and a checked entry with "* ". Headings take up a place, so index
// 1 is the first preset, after "# Presets".
std::vector<std::string> entries(QMenu* menu) {
  std::vector<std::string> out;
  for (auto* entry : menu->actions())
    out.push_back((entry->isSeparator() ? "# "
                   : entry->isChecked() ? "* "
                                        : "") +
                  entry->text().toStdString());
  return out;
}

// The event goes straight to the target, whether or not it has the focus, and is handled before
// this returns. There is no release event.
void press(QWidget* target, int key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &down);
}

// A picture of the widget with more than one colour in it.
void expectPicture(QWidget& widget, const std::string& name) {
  QImage image = widget.grab().toImage();
  // A fatal failure leaves only this helper; the calling test goes on.
  ASSERT_FALSE(image.isNull());
  std::set<QRgb> colours;
  // Every third pixel in both directions is enough to tell a drawn widget from a blank one and
  // keeps large pages quick.
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3)
      colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 4u) << name << " looks blank";
  image.save(QString::fromStdString((orv::testing::pictureFolder("styles-tab") / name).string()));
}

class StylesSettingsViewTest : public StylesTabFixture {};

TEST_F(StylesSettingsViewTest, TheTabInTheSettingsPage) {
  // The page has no parent here, so the test owns it and must delete it.
  std::unique_ptr<QWidget> page(SettingsStylePages::stylesPage(environment()));
  auto found = texts(*page);
  EXPECT_TRUE(found.contains("Styles"));
  EXPECT_TRUE(found.contains("EACH APP'S STYLE"));
  EXPECT_TRUE(found.contains("APP STYLES"));
  EXPECT_TRUE(found.contains("Drop a WhatsApp chat export here,"));
  // The real view has to be there in place of the placeholder, not beside it.
  EXPECT_EQ(page->findChild<QWidget*>("stylesSettingsPlaceholder"), nullptr);
  EXPECT_NE(page->findChild<StylesSettingsView*>(), nullptr);
}

TEST_F(StylesSettingsViewTest, TheLeadNamesTheKeysAndWhoWrites) {
  SettingsStore& defaults = *settings;
  // The stored value is the name of a key symbol, and the text shows a readable one: XF86Fn
  // becomes Fn, and Control_R below becomes Right Ctrl.
  defaults.set("hotkeyFnKey", std::string("XF86Fn"));
  EXPECT_EQ(SettingsStylePages::stylesPageSubtitle(defaults),
            "Choose how each app writes when you hold Super with Fn, or let it learn each app's "
            "style from messages you paste in. With no local model on this computer, rewrites go "
            "to your Orvindle server, which sends the words back unchanged when it has no "
            "language model either.");
  defaults.set("hotkeyFnKey", std::string("Control_R"));
  // A loopback address counts as a local model, which changes the last sentence from the server to
  // this computer.
  defaults.set("onDeviceModelAddress", std::string("http://127.0.0.1:8080"));
  EXPECT_EQ(SettingsStylePages::stylesPageSubtitle(defaults),
            "Choose how each app writes when you hold Super with Right Ctrl, or let it learn each "
            "app's style from messages you paste in. It all runs on this computer, with your "
            "local model.");
  // An address off this machine is no model.
  defaults.set("onDeviceModelAddress", std::string("http://example.org:8080"));
  EXPECT_FALSE(StylingEngineName::hasLocalModel(defaults));
  std::unique_ptr<QWidget> page(SettingsStylePages::stylesPage(environment()));
  const auto found = texts(*page);
  EXPECT_TRUE(found.contains("Used when you hold Super with Right Ctrl. An app with sample "
                             "messages writes in the style it learnt from them, whoever the "
                             "message is to."));
  // The page gets its full preferred height so that the picture is not cut off at the bottom.
  page->resize(720, page->sizeHint().height());
  expectPicture(*page, "styles-page.png");
}

TEST_F(StylesSettingsViewTest, AvailabilityNoteAndTryIt) {
  // Mum has a sample and Empty has none, so the two cards differ only in whether there is
  // something to imitate.
  auto person = store->addStyle("Mum");
  store->addSamples({"Love you, see you Sunday x"}, PersonStyle::Sample::Source::pasted, person.id);
  store->addStyle("Empty");
  // The card is looked up again on each call, so the answer comes from the current widgets even
  // after the tab has been drawn anew. The opacity is read as a property because a disabled button
  // is also drawn fainter.
  auto tryIt = [this](const std::string& name) {
    auto* card =
        view->findChild<QWidget*>(QString::fromStdString("personCard:" + styleNamed(name).id));
    auto* button = card->findChild<QPushButton*>("tryIt");
    return std::pair(button->isEnabled(), button->property("drawnOpacity").toDouble());
  };
  // The model is probed when the page is shown, not at every drawing.
  shown();
  EXPECT_EQ(scripted->asked, 1);
  EXPECT_FALSE(view->availabilityNote()->isVisibleTo(view.get()));
  EXPECT_EQ(tryIt("Mum"), std::pair(true, 1.0));
  // A model alone is not enough: without samples the button stays disabled.
  EXPECT_EQ(tryIt("Empty"), std::pair(false, 0.45));
  // A changed revision forces a redraw, and the count of questions to the model must not move with
  // it.
  view->model().set(view->model().revision, 5);
  EXPECT_EQ(scripted->asked, 1);

  // The model is replaced before the tab is shown again, since showing is the moment it is asked.
  model = std::make_shared<UnavailableStyleModel>("os");
  shown();
  EXPECT_TRUE(view->availabilityNote()->isVisibleTo(view.get()));
  EXPECT_EQ(view->availabilityNote()->text().toStdString(),
            "No local model is set up on this computer, so an app with a learnt style pastes "
            "exactly what you said.");
  // The note is the tab's first element.
  EXPECT_LT(view->availabilityNote()->y(), view->rowsCard()->y());
  // The samples are still there, so it is the missing model that disables the button now.
  EXPECT_EQ(tryIt("Mum"), std::pair(false, 0.45));
}

TEST_F(StylesSettingsViewTest, RowMenus) {
  SettingsStore::Dictionary tones;
  // This tone is written before the tab is shown, so Notes starts out with Brief mate checked
  // while Slack keeps the default.
  tones.entries = {{"com.apple.Notes", 4}};
  settings->set("appWritingTone.v1", tones);
  shown();
  QMenu* slack = view->rowMenu("com.tinyspeck.slackmacgap");
  ASSERT_NE(slack, nullptr);
  EXPECT_EQ(entries(slack),
            (std::vector<std::string>{"# Presets", "Brief mate", "Friendly", "* Professional",
                                      "Just as I said it", "# Learnt from your samples",
                                      "Learn a Slack style\u2026"}));
  EXPECT_EQ(entries(view->rowMenu("com.apple.Notes"))[1], "* Brief mate");

  // A preset: a new revision, so a new card of rows.
  SettingsCard* before = view->rowsCard();
  action(slack, "Friendly")->trigger();
  settle();
  EXPECT_EQ(view->model().revision, 1);
  EXPECT_NE(view->rowsCard(), before);
  EXPECT_EQ(view->rowsCard()->property("revision").toInt(), 1);
  // The menu is asked for again because the one fetched above belonged to the replaced card.
  EXPECT_EQ(entries(view->rowMenu("com.tinyspeck.slackmacgap"))[2], "* Friendly");

  // The learn entry opens the paste sheet; a style learnt for one app is offered in every row.
  action(view->rowMenu("net.whatsapp.WhatsApp"), "Learn a WhatsApp style\u2026")->trigger();
  settle();
  ASSERT_NE(view->pasteSheet(), nullptr);
  // Rejecting the sheet keeps the new style, which is why the other rows can offer it below.
  view->pasteSheet()->reject();
  settle();
  EXPECT_EQ(view->pasteSheet(), nullptr);
  EXPECT_EQ(entries(view->rowMenu("com.apple.Notes")),
            (std::vector<std::string>{"# Presets", "* Brief mate", "Friendly", "Professional",
                                      "Just as I said it", "# Learnt from your samples",
                                      "WhatsApp style", "Learn a Notes style\u2026"}));
  auto whatsApp = entries(view->rowMenu("net.whatsapp.WhatsApp"));
  // The learn entry used to be last; now that the style exists, the checked style is.
  EXPECT_EQ(whatsApp.back(), "* WhatsApp style");
  EXPECT_EQ(whatsApp[3], "Professional"); // no preset is checked beside a person style
}

// The chips and their menus as assistive technologies read them: from the application down to
// a chip named by its style alone, its open menu as the chip's child and every entry by name;
// an entry's press chooses it and the menu closes.
TEST_F(StylesSettingsViewTest, ChipsAndTheirMenusAreInTheAccessibilityTree) {
  shown();
  // A lambda cannot call itself by name, so the search goes through a std::function. It looks
  // depth first and returns the first match, and the depth limit ends it if the tree should ever
  // loop.
  std::function<QAccessibleInterface*(QAccessibleInterface*, const QString&, QAccessible::Role,
                                      int)>
      find = [&](QAccessibleInterface* at, const QString& name, QAccessible::Role role,
                 int depth) -> QAccessibleInterface* {
    if (!at || depth > 40)
      return nullptr;
    if (at->role() == role && at->text(QAccessible::Name) == name)
      return at;
    for (int i = 0; i < at->childCount(); ++i)
      if (auto* found = find(at->child(i), name, role, depth + 1))
        return found;
    return nullptr;
  };
  QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
  // The first row's chip (Slack's, whose style is Professional) by its name, with no glyph.
  QToolButton* slackChip = nullptr;
  // The chips share one object name, so the row's own name tells them apart.
  for (auto* chip : view->findChildren<QToolButton*>("styleChip"))
    if (chip->parentWidget()->objectName() == "styleRow:com.tinyspeck.slackmacgap")
      slackChip = chip;
  ASSERT_NE(slackChip, nullptr);
  auto* chip = QAccessible::queryAccessibleInterface(slackChip);
  EXPECT_EQ(chip->text(QAccessible::Name), "Professional");
  EXPECT_EQ(chip->text(QAccessible::Description), "Style for Slack");
  // Other rows may show Professional too, so this finds some such chip from the top. The walk
  // upwards below proves the same for Slack's chip in particular.
  ASSERT_NE(find(app, "Professional", QAccessible::ButtonMenu, 0), nullptr);
  // The walk checks both directions at each step, since a screen reader that goes down from the
  // application only meets a chip its parents list. The limit of 60 keeps a loop in the parents
  // from hanging the test.
  auto reachesTheApplication = [&](QAccessibleInterface* at) {
    for (int i = 0; at && i < 60; ++i, at = at->parent()) {
      if (at->object() == qApp)
        return true;
      QAccessibleInterface* up = at->parent();
      if (up && up->indexOfChild(at) < 0)
        return false; // a parent that does not list its child breaks the tree
    }
    return false;
  };
  EXPECT_TRUE(reachesTheApplication(chip));
  EXPECT_FALSE(chip->state().expanded);
  // The menu runs its own loop while open: what follows runs inside it.
  bool walked = false;
  std::vector<QString> missing;
  QTimer poll;
  poll.setInterval(10);
  // The poll must be set up and started before the chip is pressed, because that press may not
  // return until the menu closes.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Until the chip reports that it is expanded there is no menu to look at, so the timer simply
    // tries again.
    if (!chip->state().expanded)
      return;
    // The timer stops first, so the checks run once even if handling them lets further events
    // through.
    poll.stop();
    auto* menu = find(chip, "", QAccessible::PopupMenu, 0);
    for (const QString name : {"Brief mate", "Friendly", "Professional", "Just as I said it",
                               "Learn a Slack style\u2026"})
      if (!menu || !find(menu, name, QAccessible::MenuItem, 0))
        missing.push_back(name);
    walked = menu && chip->indexOfChild(menu) == 0;
    // The menu has to be closed on either path, by a press on Friendly or by hand if that entry is
    // missing, or its loop would keep the test waiting.
    if (auto* friendly = menu ? find(menu, "Friendly", QAccessible::MenuItem, 0) : nullptr)
      friendly->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    else if (menu)
      static_cast<QMenu*>(menu->object())->close();
  });
  poll.start();
  chip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  // The choice may arrive after the press returns, so events are handled until the revision moves.
  // The loop gives up after 500 rounds of 5 ms, about 2.5 s.
  for (int i = 0; i < 500 && view->model().revision == 0; ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The message is only evaluated when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(missing.empty()) << missing.front().toStdString();
  EXPECT_TRUE(walked) << "the open menu is the chip's child";
  settle();
  EXPECT_EQ(entries(view->rowMenu("com.tinyspeck.slackmacgap"))[2], "* Friendly");
}

TEST_F(StylesSettingsViewTest, CardsAndPasteKeepTheRows) {
  auto person = store->addStyle("Work Chat");
  shown();
  auto found = texts(*view);
  EXPECT_TRUE(found.contains("Work Chat style"));
  EXPECT_TRUE(found.contains("No messages yet"));
  EXPECT_TRUE(
      found.contains("Add a few messages you would send in Work Chat so it can learn the style."));
  // The section on what was picked up needs samples and has to stay away until there is one.
  EXPECT_FALSE(found.contains("WHAT IT PICKED UP"));
  EXPECT_TRUE(found.contains("W")); // the avatar's letter

  // This card is compared again after the paste. Adding a message does not move the revision, so
  // the rows must be the same widget and not a rebuilt one.
  SettingsCard* rows = view->rowsCard();
  button(*view, "Paste a message")->click();
  settle();
  ASSERT_NE(view->pasteSheet(), nullptr);
  auto* sheet = view->pasteSheet();
  EXPECT_TRUE(texts(*sheet).contains("Paste a Work Chat message"));
  EXPECT_FALSE(sheet->addButton()->isEnabled());
  // Spaces and line breaks alone do not count as a message.
  sheet->setText(" \n  ");
  EXPECT_FALSE(sheet->addButton()->isEnabled());
  sheet->setText("Morning team! 😊\nQuick one: can we move standup?\nCheers");
  // Return sent to the sheet adds the message, even though the text itself has several lines.
  press(sheet, Qt::Key_Return);
  settle();
  EXPECT_EQ(view->pasteSheet(), nullptr);
  EXPECT_EQ(view->rowsCard(), rows);
  found = texts(*view);
  EXPECT_TRUE(found.contains("1 pasted"));
  EXPECT_TRUE(found.contains("WHAT IT PICKED UP"));
  EXPECT_FALSE(view->findChildren<QLabel*>("habitChip").isEmpty());
}

TEST_F(StylesSettingsViewTest, RemovingAStyleTwoAppsUse) {
  auto person = store->addStyle("Team");
  // The style is mapped directly in the store, so the revision is still 0 when the tab is shown.
  store->setStyleForApps(person.id, {"com.tinyspeck.slackmacgap", "com.apple.Notes"});
  shown();
  button(*view, "Remove")->click();
  settle();
  ASSERT_NE(view->removalConfirmation(), nullptr);
  EXPECT_EQ(view->removalConfirmation()->text().toStdString(), "Remove the Team style?");
  EXPECT_EQ(
      view->removalConfirmation()->informativeText().toStdString(),
      "Its sample messages are deleted from this computer, and the app goes back to its preset.");
  // Cancel keeps it; Remove deletes it and both rows show their presets.
  for (auto* choice : view->removalConfirmation()->buttons())
    if (choice->text() == "Cancel")
      choice->click();
  settle();
  EXPECT_EQ(view->removalConfirmation(), nullptr);
  EXPECT_EQ(store->people().size(), 1u);
  button(*view, "Remove")->click();
  settle();
  for (auto* choice : view->removalConfirmation()->buttons())
    if (choice->text() == "Remove")
      choice->click();
  settle();
  EXPECT_TRUE(store->people().empty());
  EXPECT_EQ(view->findChild<QWidget*>(QString::fromStdString("personCard:" + person.id)), nullptr);
  // Index 3 is Professional, after the heading, Brief mate and Friendly. No tone was stored for
  // these two, so they return to the default.
  EXPECT_EQ(entries(view->rowMenu("com.tinyspeck.slackmacgap"))[3], "* Professional");
  EXPECT_EQ(entries(view->rowMenu("com.apple.Notes"))[3], "* Professional");
  // The removal leaves the revision alone, so the rows have to notice it in another way than
  // through a choice.
  EXPECT_EQ(view->model().revision, 0);
}

TEST_F(StylesSettingsViewTest, ImportsAndTheirAlerts) {
  // The text is UTF-16 with the low byte first, announced by the mark FF FE. Its characters are
  // plain ASCII, so the second byte of each is zero.
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("[1/2/24, 10:00] Bo: hello there\n"))
    utf16 += std::string{c, '\0'};
  // A case has either an alert or a number of senders. Chat.ZIP also checks that the ending is
  // recognised in capitals, and broken.zip starts like a real archive but cannot be unpacked.
  struct Case {
    std::string name;
    std::string bytes;
    std::optional<std::string> alert;
    size_t senders;
  } cases[] = {
      {"Chat.ZIP", makeZip({{"_chat.txt", chat}}), std::nullopt, 3},
      {"chat.txt", chat, std::nullopt, 3},
      {"wide.txt", utf16, std::nullopt, 1},
      {"empty.txt", "", "No messages were found in that file. Check it is a WhatsApp chat export.",
       0},
      {"broken.zip", "PK\x03\x04 not really",
       "That file could not be read. Export the chat again from WhatsApp and drop the .txt or "
       ".zip here.",
       0},
  };
  shown();
  for (const auto& c : cases) {
    // The file panel is replaced by chosenFile, so it has to be set before the button is clicked.
    chosenFile = write(c.name, c.bytes);
    button(*view, "choose one")->click();
    settle();
    if (c.alert) {
      ASSERT_NE(view->importAlert(), nullptr) << c.name;
      EXPECT_EQ(view->importAlert()->text().toStdString(), "Could not read that file");
      EXPECT_EQ(view->importAlert()->informativeText().toStdString(), *c.alert);
      view->importAlert()->buttons().front()->click(); // "OK"
      settle();
      EXPECT_EQ(view->importAlert(), nullptr);
      // Closing the alert must clear the error as well, or the tab would still hold it when the
      // next case starts.
      EXPECT_FALSE(view->model().importError);
    } else {
      ASSERT_NE(view->exportPicker(), nullptr) << c.name;
      // The name is shown as it was on disk, with its capitals.
      EXPECT_EQ(view->model().exportSenders->fileName, c.name);
      EXPECT_EQ(view->exportPicker()->rows().size(), c.senders);
      view->exportPicker()->reject();
      settle();
      EXPECT_EQ(view->exportPicker(), nullptr);
    }
  }
  // Opening and rejecting the picker has created no style, not even an empty one.
  EXPECT_TRUE(store->people().empty());
  // A cancelled open panel does nothing.
  chosenFile.reset();
  button(*view, "choose one")->click();
  settle();
  EXPECT_EQ(view->presentedSheet(), nullptr);
}

TEST_F(StylesSettingsViewTest, DropsTakeTheFirstFileOnly) {
  shown();
  // Data without addresses is refused, while a web address below is accepted as a drop but leads
  // to no import.
  QMimeData none;
  EXPECT_FALSE(view->handleDrop(&none));
  QMimeData web;
  web.setUrls({QUrl("https://example.com/chat.txt")});
  EXPECT_TRUE(view->handleDrop(&web));
  settle();
  EXPECT_EQ(view->presentedSheet(), nullptr);

  QMimeData two;
  // The second file is empty and would raise the alert for no messages, so the absence of an error
  // at the end shows that it was not imported.
  two.setUrls({QUrl::fromLocalFile(QString::fromStdString(write("first chat.txt", chat).string())),
               QUrl::fromLocalFile(QString::fromStdString(write("second.txt", "").string()))});
  EXPECT_TRUE(view->handleDrop(&two));
  // The count is taken before settle(), while the import is still waiting in the queue.
  EXPECT_EQ(workerQueue.pendingTasks(), 1u);
  settle();
  ASSERT_TRUE(view->model().exportSenders);
  EXPECT_EQ(view->model().exportSenders->fileName, "first chat.txt");
  EXPECT_FALSE(view->model().importError);
}

TEST_F(StylesSettingsViewTest, AddStyleSheet) {
  // The sheets' callbacks write to these by reference, so they are declared first and outlive the
  // sheets.
  std::vector<std::pair<std::string, std::string>> added;
  int cancelled = 0;
  auto make = [&](std::vector<StyleApp> apps) {
    return std::make_unique<AddStyleSheet>(
        std::move(apps),
        [&](const StyleApp& app, const std::string& text) { added.emplace_back(app.name, text); },
        [&] { ++cancelled; });
  };
  // With no application to offer, the identity is empty and the button disabled, and even a direct
  // call of add() must hand nothing back. Escape still cancels.
  auto empty = make({});
  EXPECT_EQ(empty->appId(), "");
  EXPECT_FALSE(empty->addButton()->isEnabled());
  empty->add();
  press(empty.get(), Qt::Key_Escape);
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(added.empty());

  // This entry shares its key with Notes. The picker identifies a choice by that key, so the name
  // handed back is the one of the first entry that has it.
  StyleApp twin{"Twin", {"com.apple.Notes"}, std::nullopt, std::nullopt};
  auto sheet = make({StyleApp::builtIn()[3], twin, StyleApp::builtIn()[2]});
  EXPECT_EQ(sheet->appId(), "com.apple.Notes");
  EXPECT_TRUE(sheet->addButton()->isEnabled());
  // The callback here only records, so the sheet stays usable and takes several additions in a
  // row.
  sheet->addButton()->click(); // at once, without a text
  sheet->setText("  running late  \n");
  sheet->picker()->setCurrentIndex(1); // the twin: the first of that identity is handed back
  sheet->addButton()->click();
  sheet->picker()->setCurrentIndex(2);
  sheet->setText(" \n ");
  sheet->addButton()->click();
  // The typed text arrives trimmed, and one of spaces only arrives empty, like no text at all.
  EXPECT_EQ(added, (std::vector<std::pair<std::string, std::string>>{
                       {"Notes", ""}, {"Notes", "running late"}, {"Slack", ""}}));
  sheet->setText("typed but cancelled");
  sheet->cancelButton()->click();
  EXPECT_EQ(cancelled, 2);
  // Cancelling must not hand over the text that was typed.
  EXPECT_EQ(added.size(), 3u);
}

TEST_F(StylesSettingsViewTest, PasteSheetKeepsTheTextAsEntered) {
  std::vector<std::string> added;
  PersonStyle person;
  person.name = "Mum";
  PasteMessageSheet sheet(
      person, [&](const std::string& text) { added.push_back(text); }, [] {});
  // The add-style sheet trims its text, but this one passes on the spaces and the line break as
  // they were typed.
  sheet.setText("  see you soon  \n");
  sheet.addButton()->click();
  EXPECT_EQ(added, (std::vector<std::string>{"  see you soon  \n"}));
}

TEST_F(StylesSettingsViewTest, ExportPickerSheet) {
  std::vector<std::vector<std::string>> learnt;
  int cancelled = 0;
  // The messages are left empty because the sheet needs only the file's name and the senders with
  // their counts.
  ExportPick pick{"id", "chat.txt", {}, {{"Ann", 12}, {"Bo", 1}, {"Cy", 1}}};
  ExportPickerSheet sheet(
      pick, [&](const std::vector<std::string>& names) { learnt.push_back(names); },
      [&] { ++cancelled; });
  sheet.show();
  auto found = texts(sheet);
  EXPECT_TRUE(found.contains("Who should it learn from?"));
  EXPECT_TRUE(found.contains(
      "The file stays on this computer. Photos and voice notes in the export are skipped."));
  EXPECT_FALSE(sheet.learnButton()->isEnabled());
  // Return does the same as the learn button, so it too must do nothing while nobody is ticked.
  press(&sheet, Qt::Key_Return);
  EXPECT_TRUE(learnt.empty());
  sheet.rows()[1]->click();
  // The second click takes the tick away again, and the button has to follow it back to disabled.
  sheet.rows()[1]->click();
  EXPECT_FALSE(sheet.learnButton()->isEnabled());
  EXPECT_FALSE(sheet.rows()[1]->isChecked());
  // Cy is ticked before Ann, yet the names come back in the order of the rows: Ann, then Cy.
  sheet.rows()[2]->click();
  sheet.rows()[0]->click();
  EXPECT_TRUE(sheet.rows()[0]->isChecked());
  sheet.cancelButton()->click();
  EXPECT_EQ(cancelled, 1);
  EXPECT_TRUE(learnt.empty());
  // The cancel callback only counts and the sheet is still there with its ticks, so Return can
  // still learn from them.
  press(&sheet, Qt::Key_Return);
  EXPECT_EQ(learnt, (std::vector<std::vector<std::string>>{{"Ann", "Cy"}}));
}

TEST_F(StylesSettingsViewTest, TrySheet) {
  // A call keeps its callback, so the test decides when the rewrite finishes and can look at the
  // sheet while it is still running.
  struct Call {
    std::string input;
    std::optional<std::string> firstName;
    std::function<void(OnDeviceStyler::Draft)> done;
  };
  std::vector<Call> calls;
  writer = [&](const std::string& input, const PersonStyle&,
               const std::optional<std::string>& firstName, TimePoint,
               std::shared_ptr<OnDeviceStyleModel>,
               std::function<void(OnDeviceStyler::Draft)> done) {
    calls.push_back({input, firstName, std::move(done)});
  };
  PersonStyle person;
  person.name = "Mum";
  int closed = 0;
  auto sheet = std::make_unique<TryPersonStyleSheet>(
      person,
      TryPersonStyleSheet::Environment{writer, [this] { return model; },
                                       [] { return std::optional<std::string>("Sam"); }, clock,
                                       clock},
      [&] { ++closed; });
  sheet->show();
  EXPECT_TRUE(texts(*sheet).contains("Try the Mum style"));
  sheet->setInput("  \n ");
  EXPECT_FALSE(sheet->writeButton()->isEnabled());
  sheet->setInput("  tell her I'm late  ");
  press(sheet.get(), Qt::Key_Return);
  ASSERT_EQ(calls.size(), 1u);
  // The spaces only matter for enabling the button; the writer receives the text as it was typed.
  EXPECT_EQ(calls[0].input, "  tell her I'm late  ");
  EXPECT_EQ(calls[0].firstName, "Sam");
  EXPECT_TRUE(sheet->working());
  EXPECT_TRUE(sheet->progressRow()->isVisibleTo(sheet.get()));
  EXPECT_TRUE(texts(*sheet).contains("Writing in the Mum style"));
  // Return while writing starts nothing; editing the input does not change the running one.
  press(sheet.get(), Qt::Key_Return);
  sheet->setInput("something else");
  EXPECT_EQ(calls.size(), 1u);
  calls[0].done({"Running late, love you x", {}, "person", false, 2345, {}});
  // The sheet is checked only after the clock has run what was pending, since an answer may be
  // passed on through that queue.
  clock.runPending();
  EXPECT_FALSE(sheet->working());
  EXPECT_EQ(sheet->output(), "Running late, love you x");
  EXPECT_EQ(sheet->note(), "Written on this computer in 2.3s.");
  expectPicture(*sheet, "try-sheet.png");

  // A second rewrite clears the result first; "Done" closes at once and the late answer finds
  // no sheet.
  sheet->writeButton()->click();
  // The old result must not stand beside the progress of a new rewrite, where it could be taken
  // for the new answer.
  EXPECT_FALSE(sheet->output());
  EXPECT_FALSE(sheet->note());
  press(sheet.get(), Qt::Key_Escape);
  EXPECT_EQ(closed, 1);
  // The sheet is destroyed while its second rewrite is unanswered, so the callback held in calls
  // now outlives it and must not reach into it.
  sheet.reset();
  calls[1].done({"late", {}, std::nullopt, true, std::nullopt, {}});
  clock.runPending();

  // The tab's own rewrite is the person style writer: an unavailable model gives its reason.
  std::vector<OnDeviceStyler::Draft> drafts;
  // With an unavailable model the writer calls back before it returns, so the draft can be read at
  // once without running a queue.
  StylesSettingsView::personWriter()("hi there", person, std::nullopt, clock.now(),
                                     std::make_shared<UnavailableStyleModel>("os"),
                                     [&](OnDeviceStyler::Draft draft) { drafts.push_back(draft); });
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(TryPersonStyleSheet::noteFor(drafts[0]),
            "No local model is set up, so it would paste what you said. "
            "(person-unavailable:os)");
  // The fallback hands back the input unchanged.
  EXPECT_EQ(drafts[0].text, "hi there");
}

TEST_F(StylesSettingsViewTest, ExportDroppedAndLearntEndToEnd) {
  // The pool is declared before the tab and is therefore destroyed after it, so the tab never
  // refers to a pool that is gone.
  WorkerPool pool(1);
  shown();
  // The real worker for this one: the import runs off the main thread.
  view.reset();
  auto env = environment();
  // The environment is the fixture's own, except that the real pool takes the place of its worker
  // queue.
  StylesSettingsView tab({env.defaults, env.store, env.main, pool, env.clock, env.model, env.writer,
                          env.firstName, env.chooseFile});
  tab.resize(640, 900);
  tab.show();
  QMimeData drop;
  drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(
      write("WhatsApp Chat.zip", makeZip({{"_chat.txt", chat}})).string()))});
  ASSERT_TRUE(tab.handleDrop(&drop));
  // The worker is a real thread: its answer is waited for, up to 10 s on a loaded machine.
  for (int i = 0; i < 2000 && !tab.exportPicker(); ++i) {
    // The worker's answer has to be brought back to the main thread, which happens only when the
    // clock runs its pending work; sleeping alone would wait in vain.
    clock.runPending();
    if (!tab.exportPicker())
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_NE(tab.exportPicker(), nullptr);
  auto* picker = tab.exportPicker();
  EXPECT_TRUE(texts(*picker).contains(
      "\u201CWhatsApp Chat.zip\u201D has messages from 3 people. Tick whose writing your "
      "WhatsApp style should learn from."));
  picker->rows()[0]->click(); // Ann, 3
  picker->rows()[1]->click(); // Bo, 2
  picker->show();
  expectPicture(*picker, "export-picker.png");
  picker->learnButton()->click();
  settle();
  EXPECT_EQ(tab.exportPicker(), nullptr);
  auto whatsApp = styleNamed("WhatsApp");
  // Ann's 3 and Bo's 2 make 5; the third sender was not ticked and adds nothing.
  EXPECT_EQ(whatsApp.exportSampleCount(), 5);
  EXPECT_EQ(store->styleIDForApp("net.whatsapp.WhatsApp"), whatsApp.id);
  auto found = texts(tab);
  EXPECT_TRUE(found.contains("WhatsApp style"));
  EXPECT_TRUE(found.contains("5 messages from a WhatsApp export"));
  EXPECT_TRUE(found.contains("WHAT IT PICKED UP"));
  EXPECT_FALSE(tab.findChildren<QLabel*>("habitChip").isEmpty());
  // The import counts as one change, however many messages it brought.
  EXPECT_EQ(tab.model().revision, 1);
  // The height follows the content, which has grown by the new card, so the picture holds the
  // whole tab.
  tab.resize(640, tab.sizeHint().height());
  expectPicture(tab, "styles-tab.png");
}

} // namespace
} // namespace orv::styles_tab_test
