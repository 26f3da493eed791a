// The personal style section offscreen: its texts, the count and the buttons it enables, the
// switch, the forget confirmation and the teach button; a picture goes to the test pictures'
// folder.
#include "app/styles/views/PersonalStyleSettingsSection.h"
#include "app/dictation/testing/DictationTestSupport.h"
#include "app/settings/views/SettingsToggle.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/StyleEditObserver.h"
#include "base/ManualClock.h"
#include "base/tests/PictureFolder.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <set>

namespace orv {
namespace {

void ensureSectionApp() {
  static int argc = 1;
  static char name[] = "personal-style-section-test";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance())
    new QApplication(argc, argv);
}

class PersonalStyleSectionTest : public ::testing::Test {
protected:
  // The members below are built before this body runs, so the store and the observer exist before
  // the application does. Widgets need the application first, which is why the section is made
  // later, in shown().
  PersonalStyleSectionTest() {
    ensureSectionApp();
    workspace.setFrontmost(Workspace::Application{"Mail", "com.example.Mail", 42});
  }
  // Each call makes a new section, owned by the caller. It holds pointers to the fixture's
  // settings, store and observer, so it must go before the fixture does; the tests keep it in a
  // local variable.
  std::unique_ptr<PersonalStyleSettingsSection> shown() {
    auto section = std::make_unique<PersonalStyleSettingsSection>(
        PersonalStyleSettingsSection::Environment{settings.get(), &store, &observer,
                                                  [this] { ++teachOpened; }},
        nullptr);
    section->resize(560, section->sizeHint().height());
    section->show();
    return section;
  }
  // Searches the whole tree below root, hidden widgets included. Being a set, it tells whether a
  // text is there but not how often or where.
  std::set<std::string> texts(QWidget& root) {
    std::set<std::string> out;
    for (auto* label : root.findChildren<QLabel*>())
      out.insert(label->text().toStdString());
    for (auto* button : root.findChildren<QPushButton*>())
      out.insert(button->text().toStdString());
    return out;
  }
  // Writes straight to the store, past the section. A section already on screen keeps its old
  // count until it is hidden and shown again.
  void save(const std::string& line) {
    store.add({"", line, "mail", StyleExample::Source::edit, clock.wallNow()});
  }

  ManualClock clock;
  std::unique_ptr<SettingsStore> settings = test::freshSettings();
  PersonalStyleStore store{test::tempFolder("section"), *settings, clock};
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  // Declared last of the collaborators because it is built from the clock, settings, store,
  // accessibility and workspace above. Both scripted readers call done before they return, so a
  // test can check isWatching() right after watchEdits() without running events.
  StyleEditObserver observer{{clock, clock, *settings, store,
                              [](std::int32_t, auto done) { done({}); },
                              [](std::int32_t, auto done) {
                                done({FocusedFieldReader::Status::read, "see you soon", 12, 0});
                              },
                              &accessibility, &workspace}};
  int teachOpened = 0;
};

TEST_F(PersonalStyleSectionTest, TextsCountAndButtons) {
  auto section = shown();
  for (const char* text :
       {"YOUR WRITING STYLE", "Learn my writing style",
        "Orvindle picks up how you write from what you fix after a dictation and from what is "
        "already in the box you dictate into. It all stays on this computer. Password fields are "
        "never read.",
        "0 examples saved",
        "Forgetting clears every example on this computer. Your app tones stay as they are.",
        "Forget my style", "Does it not sound like you?",
        "Paste an email you wrote, or drop a PDF. The built-in rules learn your voice on this "
        "computer.",
        "Teach my voice\xE2\x80\xA6"})
    EXPECT_TRUE(texts(*section).contains(text)) << text;
  // With nothing saved there is nothing to forget, yet teaching is possible, as it needs only the
  // learning switch to be on.
  EXPECT_FALSE(section->forgetButton()->isEnabled());
  EXPECT_TRUE(section->teachButton()->isEnabled());
  section->teachButton()->click();
  EXPECT_EQ(teachOpened, 1);

  save("The first thing I wrote.");
  section->hide();
  section->show(); // read again each time it is shown
  EXPECT_EQ(section->examplesLine()->text(), "1 example saved");
  EXPECT_TRUE(section->forgetButton()->isEnabled());
  save("The second thing I wrote.");
  section->hide();
  section->show();
  EXPECT_EQ(section->examplesLine()->text(), "2 examples saved");

  const QImage picture = section->grab().toImage();
  auto folder = orv::testing::pictureFolder("styles-page");
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(picture.save(QString::fromStdString((folder / "personal-style.png").string())));
  std::set<QRgb> colours;
  // Every third pixel in both directions is enough here: a blank picture would give a single
  // colour, while text on a background gives several.
  for (int y = 0; y < picture.height(); y += 3)
    for (int x = 0; x < picture.width(); x += 3)
      colours.insert(picture.pixel(x, y));
  EXPECT_GT(colours.size(), 2u); // not blank
}

TEST_F(PersonalStyleSectionTest, LearningOffAtShowAndWhileShown) {
  // The example stays in the store throughout. The section shows 0 below because it was shown with
  // learning off, not because anything was deleted.
  save("Kept while learning is off.");
  settings->set(PersonalStyleStore::enabledKey, false);
  auto section = shown();
  EXPECT_FALSE(section->learningSwitch()->isChecked());
  EXPECT_EQ(section->examplesLine()->text(), "0 examples saved");
  EXPECT_FALSE(section->forgetButton()->isEnabled());
  EXPECT_FALSE(section->teachButton()->isEnabled());
  section->learningSwitch()->click();
  EXPECT_EQ(settings->boolean(PersonalStyleStore::enabledKey), true);
  EXPECT_TRUE(section->teachButton()->isEnabled());
  // The click writes the setting and enables teaching at once, but the count was taken at show
  // time, so it stays 0 until the hide and show below bring it to 1.
  EXPECT_EQ(section->count(), 0); // not read again until shown again

  section->hide();
  section->show();
  EXPECT_EQ(section->examplesLine()->text(), "1 example saved");
  // Switching off while shown: the count stays, the watch of a paste ends.
  observer.watchEdits("see you soon", "", "mail", 42);
  ASSERT_TRUE(observer.isWatching());
  section->learningSwitch()->click();
  EXPECT_EQ(settings->boolean(PersonalStyleStore::enabledKey), false);
  EXPECT_FALSE(observer.isWatching());
  EXPECT_EQ(section->examplesLine()->text(), "1 example saved");
  // The two buttons follow different things: forgetting follows the count, still 1, while teaching
  // follows the switch, now off.
  EXPECT_TRUE(section->forgetButton()->isEnabled());
  EXPECT_FALSE(section->teachButton()->isEnabled());
}

TEST_F(PersonalStyleSectionTest, ForgettingAsksFirst) {
  save("Something to forget later.");
  store.saveVoiceProfile("You write plainly.");
  auto section = shown();
  section->forgetButton()->click();
  // The box is open while the click has already returned, so the test can go on to inspect and
  // answer it. A box that blocked inside the click would hang here.
  QMessageBox* box = section->confirmation();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text(), "Forget your writing style?");
  EXPECT_EQ(box->informativeText(), "Every saved example is deleted from this computer.");
  std::set<std::string> buttons;
  for (auto* b : box->buttons())
    buttons.insert(b->text().toStdString());
  EXPECT_EQ(buttons, (std::set<std::string>{"Forget my style", "Cancel"}));
  box->escapeButton()->click(); // cancel
  // The events let the closed box finish, after which confirmation() gives null. The second round
  // must therefore fetch a new box and not reuse the old pointer.
  QApplication::processEvents();
  EXPECT_FALSE(section->confirmation());
  EXPECT_EQ(store.exampleCount(), 1);
  EXPECT_EQ(section->examplesLine()->text(), "1 example saved");

  section->forgetButton()->click();
  box = section->confirmation();
  ASSERT_TRUE(box);
  // The button is found by its role, so the deletion depends on it being marked destructive and
  // not on its text or place.
  for (auto* b : box->buttons())
    if (box->buttonRole(b) == QMessageBox::DestructiveRole)
      b->click();
  QApplication::processEvents();
  EXPECT_EQ(store.exampleCount(), 0);
  // Forgetting clears the voice profile along with the examples, though the question names only
  // the examples.
  EXPECT_FALSE(store.voiceProfileText());
  // Here the line changes with no hide and show, unlike after a save: the section itself did the
  // deleting and brings its count up to date.
  EXPECT_EQ(section->examplesLine()->text(), "0 examples saved");
  EXPECT_FALSE(section->forgetButton()->isEnabled());
}

} // namespace
} // namespace orv
