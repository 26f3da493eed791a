// The settings pane's widgets: the shell and its selector, the pill control, the flow layout,
// the Keyboard page and the pickers. Every test runs on the private X server with a private
// session bus, so the desktop tests (a settings program on PATH, AT-SPI's switch, a
// screenshot) run beside the others.
#include "app/design/views/DesignAlert.h"
#include "app/design/views/DesktopAppearance.h"
#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/take/views/FlowLayout.h"
#include "app/settings/TranscriptionLanguage.h"
#include "app/settings/views/CenteredPillTrack.h"
#include "app/settings/views/FormattingRulesView.h"
#include "app/settings/views/HotkeySettingsView.h"
#include "app/settings/views/LanguageRow.h"
#include "app/settings/views/MicrophoneRow.h"
#include "app/settings/views/PillSegmentedControl.h"
#include "app/settings/views/SettingsCloseButton.h"
#include "app/settings/views/SettingsPickerButton.h"
#include "app/settings/views/SettingsPickerEntry.h"
#include "app/settings/views/SettingsPickerPopover.h"
#include "app/settings/views/SettingsToggle.h"
#include "app/settings/views/SettingsView.h"
#include "app/settings/views/SoftButton.h"
#include "app/testkit/CutLabels.h"
#include "app/testkit/WidgetScreenshot.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/audio/tests/AudioTestSupport.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/workspace/ScriptedWorkspace.h"
#include "platform/workspace/X11Workspace.h"

#include <QAccessible>
#include <QApplication>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <QWheelEvent>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace orv {
namespace {

namespace fs = std::filesystem;
using Category = SettingsCategory;

// The application of this test process: on the private X server unless another test of the
// process made an offscreen one first.
bool paneOnPrivateDisplay() {
  // Once an application exists this block is skipped, so a repeated call costs nothing and just
  // reports the platform. The bus is set up ahead of the application, because Qt takes its session
  // settings from the environment while it starts.
  if (!QCoreApplication::instance()) {
    testing::XvfbSession::withAccessibilityBus();
    testing::XvfbSession::ensure();
  }
  // False when another platform plugin, such as offscreen, is already in charge. A process can't
  // swap its Qt platform afterwards, so the answer stays the same for all later tests in it.
  return QGuiApplication::platformName() == "xcb";
}

// GTEST_SKIP returns from the function it stands in, so this has to be written directly in a test
// body; inside a helper it would leave just the helper and the test would run on.
#define REQUIRE_PRIVATE_DISPLAY()                                                                  \
  if (!paneOnPrivateDisplay())                                                                     \
  GTEST_SKIP() << "needs the private X server (ctest runs each test alone)"

// Each test gets its own settings file, clock, sound sources, accessibility answer and workspace.
// What tests of one process still share is the application object and the static ReduceMotion
// reader, which is why that reader is put back in TearDown.
class SettingsPaneTest : public ::testing::Test {
protected:
  // The result of the display call is ignored on purpose: tests that don't use
  // REQUIRE_PRIVATE_DISPLAY also run on an offscreen application.
  void SetUp() override {
    paneOnPrivateDisplay();
    // The reader looks at the member each time it is asked, so a test can flip reduceMotion
    // halfway and the next page change sees the new value.
    ReduceMotion::setReader([this] { return reduceMotion; });
  }
  void TearDown() override {
    // The reader set in SetUp captures this fixture. It must be replaced before the fixture is
    // destroyed, or a later read would go through a dangling pointer.
    ReduceMotion::setReader([] { return false; });
  }

  // Options are filled by position: the category to open, the plugin section, whether to show a
  // bare document page, and the callback that closes the pane. The tests keep the returned pane in
  // a local, so it is destroyed before the fixture members it was built from.
  std::unique_ptr<SettingsView> makePane(SettingsView::Options options,
                                         std::optional<std::string> version = std::nullopt) {
    // Environment is filled by position too. The seventh value is the sign-out callback, left
    // empty here; the test that needs it builds its own Environment.
    return std::make_unique<SettingsView>(
        SettingsView::Environment{
            store, *devices, accessibility, workspace, clock, {}, {}, {}, std::move(version)},
        std::move(options));
  }

  // The order of these members matters. The store's path comes from the folder, and the device
  // manager is built from the audio system, the store and the clock, so those have to be declared
  // first; destruction then runs the other way round.
  testing::TempFolder folder{"orv-settings-pane"};
  SettingsStore store{folder.path() / "settings.json"};
  ManualClock clock;
  ScriptedAudioSystem audio;
  // A real sound server for the tests that want one; it outlives the device manager.
  std::unique_ptr<testing::PrivatePulseServer> server;
  // Stays null except in the test with a real server, which then points a new device manager at
  // it. Declared before devices so that the manager goes first on destruction.
  std::unique_ptr<PulseAudioSystem> pulse;
  std::unique_ptr<AudioInputDeviceManager> devices =
      std::make_unique<AudioInputDeviceManager>(audio, store, clock);
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  // True by default, so page changes put no fade effect on the new page unless a test asks for it.
  bool reduceMotion = true;
};

// The settings pane's width in the main window's default 1440-point frame.
constexpr int defaultPaneWidth = 1100;

// Tests recognise a page by its object name, for example "settingsPage-hotkey", which stays the
// same whatever text the page shows.
std::string pageName(const SettingsView& pane) {
  return pane.page()->objectName().toStdString();
}

// A category and a section are not the same thing: several categories can light up one section,
// and a category may open a page named after another one.
TEST_F(SettingsPaneTest, CreationCategoryPicksThePageAndTheHighlightedSection) {
  struct PaneCase {
    Category opened;
    const char* page;
    int section; // index in the selector
  };
  // Writing style, AI prompt and learning from writing have pages of their own but all highlight
  // section 3. The agent category opens the General page and highlights section 0.
  const PaneCase cases[] = {
      {Category::agent, "settingsPage-general", 0},
      {Category::writingStyle, "settingsPage-writingStyle", 3},
      {Category::formattingRules, "settingsPage-formattingRules", 5},
      {Category::customDictionary, "settingsPage-customDictionary", 4},
      {Category::plugins, "settingsPage-plugins", 6},
      {Category::aiPrompt, "settingsPage-aiPrompt", 3},
      {Category::learnFromWriting, "settingsPage-learnFromWriting", 3},
      {Category::hotkey, "settingsPage-hotkey", 1},
      {Category::styles, "settingsPage-styles", 2},
      {Category::account, "settingsPage-account", 8},
      {Category::faqs, "settingsPage-faqs", 10},
  };
  for (const auto& c : cases) {
    auto pane = makePane({c.opened, std::nullopt, false, {}});
    EXPECT_EQ(pageName(*pane), c.page) << rawValue(c.opened);
    EXPECT_EQ(pane->sectionSelector()->selection(), c.section) << rawValue(c.opened);
  }
  // The names above could also be given to empty pages, so this looks for a real control on one of
  // them.
  auto keyboard = makePane({Category::hotkey, std::nullopt, false, {}});
  EXPECT_NE(keyboard->page()->findChild<SettingsToggle*>(), nullptr);
}

// A click on a section replaces the page even when that section is already open, so no state of
// the old page can leak into the new one.
TEST_F(SettingsPaneTest, SectionChoiceOpensItsFirstCategoryWithAFreshPage) {
  auto pane = makePane({Category::plugins, std::string("Email"), false, {}});
  EXPECT_EQ(pane->state().pluginSection, "Email");
  // QPointer turns null when its widget is deleted, which lets the end of the test prove that the
  // first page is gone and not merely hidden.
  QPointer<QWidget> plugins = pane->page();
  pane->sectionSelector()->segment(0)->click(); // General, already highlighted
  EXPECT_EQ(pageName(*pane), "settingsPage-general");
  // Section 1 comes twice in a row to cover the click on the section that is already open.
  const std::pair<int, const char*> choices[] = {
      {10, "settingsPage-faqs"}, {1, "settingsPage-hotkey"}, {1, "settingsPage-hotkey"}};
  for (const auto& [index, page] : choices) {
    QWidget* before = pane->page();
    pane->sectionSelector()->segment(index)->click();
    EXPECT_EQ(pageName(*pane), page);
    EXPECT_NE(pane->page(), before); // built afresh, also for the same section
    EXPECT_EQ(pane->sectionSelector()->selection(), index);
  }
  // No event loop runs here, so widgets released with deleteLater would still exist. This delivers
  // their deletion at once, before the check on the first page.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(plugins.isNull());
}

// The fixture starts with reduceMotion true, so the first change must leave the page without a
// graphics effect; after the flip, the same kind of change must add one.
TEST_F(SettingsPaneTest, PageChangeFadesOnlyWithoutReduceMotion) {
  auto pane = makePane({Category::general, std::nullopt, false, {}});
  // selectSection takes a section's text id, where the selector's segments go by index.
  pane->selectSection("help");
  EXPECT_EQ(pane->page()->graphicsEffect(), nullptr);
  reduceMotion = false;
  pane->selectSection("keyboard");
  EXPECT_NE(pane->page()->graphicsEffect(), nullptr);
}

TEST_F(SettingsPaneTest, HeaderShowsVersionAndCloseButtonOnlyWhenAsked) {
  auto plain = makePane({Category::general, std::nullopt, false, {}});
  // No version was passed in, so this is the label's text without one. Passing "0.1.0" below gives
  // "Orvindle v0.1.0".
  EXPECT_EQ(plain->versionLabel()->text(), "Orvindle v2.1.0");
  EXPECT_EQ(plain->closeButton(), nullptr);
  EXPECT_EQ(makePane({Category::general, std::nullopt, false, {}}, "0.1.0")->versionLabel()->text(),
            "Orvindle v0.1.0");
  EXPECT_EQ(SettingsView::projectVersion().value_or(""), std::string(ORV_TEST_PROJECT_VERSION));

  // The third option turns the pane into a bare document: header and selector are not built at
  // all, so callers must expect null from both, while the page is still there.
  auto document = makePane({Category::termsOfUse, std::nullopt, true, {}});
  EXPECT_EQ(document->header(), nullptr);
  EXPECT_EQ(document->sectionSelector(), nullptr);
  EXPECT_EQ(pageName(*document), "settingsPage-termsOfUse");

  int dismissed = 0;
  // The close button exists because a dismissal callback was given; with an empty callback
  // closeButton() is null, as checked above.
  auto closable = makePane({Category::general, std::nullopt, false, [&] { ++dismissed; }});
  ASSERT_NE(closable->closeButton(), nullptr);
  EXPECT_EQ(closable->closeButton()->accessibleName(), "Close Settings");
  closable->show();
  closable->activateWindow();
  // Keyboard shortcuts are matched for the active window, so the key must not be sent before the
  // window system has activated it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(closable.get()));
  QTest::keyClick(closable.get(), Qt::Key_Escape);
  EXPECT_TRUE(testing::XvfbSession::waitFor([&] { return dismissed == 1; })); // a shown press
  // waitFor returns at the first dismissal. The extra wait gives a second one time to arrive, so
  // the count of 1 below means exactly once.
  QTest::qWait(200);
  EXPECT_EQ(dismissed, 1);
}

// Both buttons are pressed on the same pane, Cancel first, so the test also covers asking a second
// time after a refusal.
TEST_F(SettingsPaneTest, SignOutAlertRunsTheSignOutOnlyFromItsDestructiveButton) {
  int signedOut = 0;
  // Written out instead of using makePane, which has no parameter for the sign-out callback.
  auto pane = std::make_unique<SettingsView>(
      SettingsView::Environment{store,
                                *devices,
                                accessibility,
                                workspace,
                                clock,
                                {},
                                [&] { ++signedOut; },
                                {},
                                std::nullopt},
      SettingsView::Options{Category::account, std::nullopt, false, {}});
  pane->show();
  for (const char* choice : {"Cancel", "Sign out"}) {
    // Setting the state is what opens the question; pressing either button must set it back to
    // false.
    pane->setShowLogoutConfirmation(true);
    // The design kit's alert, as every other question of the application.
    auto* alert = pane->findChild<DesignAlert*>("signOutAlert");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(pane->findChild<QMessageBox*>(), nullptr);
    EXPECT_EQ(alert->windowTitle(), "Sign out");
    EXPECT_EQ(alert->message(), "Are you sure you want to sign out?");
    ASSERT_EQ(alert->buttons().size(), 2);
    for (auto* button : alert->buttons())
      if (button->text() == choice)
        button->click();
    // Delivers any deferred deletion of the closed alert, so that the lookup by name in the next
    // pass can't return the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pane->state().showLogoutConfirmation);
    EXPECT_EQ(signedOut, 0) << choice; // the sign-out runs on the main queue's next turn
    // After Cancel this runs whatever was queued, and the zero check in the second pass then
    // proves that Cancel queued no sign-out. After "Sign out" it runs the callback once.
    clock.runPending();
  }
  EXPECT_EQ(signedOut, 1);
}

// The callback collects every index the control writes, so the list shows both which index a key
// leads to and that a write happens even when the index doesn't change.
TEST_F(SettingsPaneTest, PillArrowKeysClampAndRewriteTheSelection) {
  std::vector<int> writes;
  PillSegmentedControl control("Settings sections", {"One", "Two", "Three"}, 0,
                               [&](int index) { writes.push_back(index); });
  control.setSelection(0);
  EXPECT_EQ(control.accessibleName(), "Settings sections");
  EXPECT_EQ(control.segment(1)->accessibleName(), "Two");
  // Left from index 0 would be -1 and is clamped to 0. The write still takes place.
  QTest::keyClick(&control, Qt::Key_Left);
  EXPECT_EQ(writes, std::vector<int>{0}); // still written, still the first
  QTest::keyClick(&control, Qt::Key_Right);
  control.setSelection(1);
  // setSelection does not call back: these calls add nothing to the list. From index 2 of three
  // segments, Right is clamped to 2, which gives 0, 1, 2 for the three key presses.
  control.setSelection(2);
  QTest::keyClick(&control, Qt::Key_Right);
  EXPECT_EQ(writes, (std::vector<int>{0, 1, 2}));
  control.segment(2)->click(); // pressing the selected segment writes again
  EXPECT_EQ(writes.back(), 2);
  EXPECT_TRUE(control.segment(2)->isChecked());
  EXPECT_FALSE(control.segment(0)->isChecked());

  writes.clear();
  control.setSelection(-1); // not one of the options: no segment, keys idle
  QTest::keyClick(&control, Qt::Key_Right);
  EXPECT_TRUE(writes.empty());
  for (int i = 0; i < control.count(); ++i)
    EXPECT_FALSE(control.segment(i)->isChecked());
  // The middle segment is selected so that Left would have somewhere to go; the empty list below
  // is then due to the disabled state and not to the clamp at an end.
  control.setSelection(1);
  control.setEnabled(false);
  QTest::keyClick(&control, Qt::Key_Left);
  // Disabling a widget disables its children, and click() does nothing on a disabled button.
  control.segment(0)->click();
  EXPECT_TRUE(writes.empty());
}

// Walks the control through its widths: roomy, a little too narrow, and much too narrow. The later
// steps are computed from the pill's own width, so they hold for any font.
TEST_F(SettingsPaneTest, PillTrackPlacesNarrowPillsAndScrollsWideOnes) {
  PillSegmentedControl control("Sections", {"General", "Keyboard", "Styles"}, 0, {});
  control.resize(1000, 44);
  control.show();
  // Geometry is settled by posted layout events, so it has to be read after they have been
  // processed. The same goes for each resize below.
  QApplication::processEvents();
  const int pillWidth = control.pill()->width();
  // The widths used below are this one less 10 and half of it, so a pill that was never laid out
  // must stop the test here.
  ASSERT_GT(pillWidth, 100);
  EXPECT_EQ(control.pill()->x(), 0); // leading
  // A scroll bar maximum of 0 means that the content fits and there is nothing to scroll.
  EXPECT_EQ(control.track()->horizontalScrollBar()->maximum(), 0);
  control.setTrackAlignment(Qt::AlignHCenter);
  QApplication::processEvents();
  // Integer division may drop half a pixel. With a viewport of 1000 and a pill of 301 the middle
  // is 349.5, and 349 or 350 are both right, hence the tolerance of 1.
  EXPECT_NEAR(control.pill()->x(), (control.track()->viewport()->width() - pillWidth) / 2, 1);
  EXPECT_FALSE(control.scrollBackButton()->isVisible());
  EXPECT_FALSE(control.scrollForwardButton()->isVisible());
  // Narrower than the pill: the segments go compact; narrower than that, the track scrolls.
  control.resize(pillWidth - 10, 44);
  QApplication::processEvents();
  QApplication::processEvents(); // the track takes the new pill's size on the next turn
  EXPECT_LE(control.pill()->width(), control.track()->viewport()->width());
  EXPECT_EQ(control.track()->horizontalScrollBar()->maximum(), 0);
  // At half the roomy width even the compact segments no longer fit, so the pill stays wider than
  // the track and the scroll range has to open.
  control.resize(pillWidth / 2, 44);
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_LT(control.pill()->width(), pillWidth);
  EXPECT_GT(control.track()->horizontalScrollBar()->maximum(), 0);
  EXPECT_EQ(control.height(), 44);

  // Every segment can be reached: a chosen one comes into view, and the up-and-down wheel
  // moves the track sideways.
  QScrollBar* bar = control.track()->horizontalScrollBar();
  // Starts at the far left so that choosing the last segment has to move the track all the way to
  // its end.
  bar->setValue(0);
  control.setSelection(2);
  QApplication::processEvents();
  EXPECT_EQ(bar->value(), bar->maximum());
  // One notch of an ordinary wheel, 120 in Qt's units, upwards and with no sideways part. The
  // track must turn it into a move towards the start, so it is sent while the bar stands at its
  // maximum.
  QWheelEvent up(QPointF(5, 5), control.track()->mapToGlobal(QPointF(5, 5)), QPoint(),
                 QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(control.track()->viewport(), &up);
  EXPECT_LT(bar->value(), bar->maximum());

  // A button at each end that has more beyond it scrolls there.
  bar->setValue(0);
  // Which of the two end buttons shows depends on the bar's position, so the change is processed
  // before looking at them.
  QApplication::processEvents();
  EXPECT_FALSE(control.scrollBackButton()->isVisible());
  ASSERT_TRUE(control.scrollForwardButton()->isVisible());
  // One press need not reach the end, so it is repeated while the button shows. The limit of 10
  // turns a button that doesn't scroll into a failed check instead of an endless loop.
  for (int i = 0; i < 10 && control.scrollForwardButton()->isVisible(); ++i)
    control.scrollForwardButton()->click();
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_FALSE(control.scrollForwardButton()->isVisible());
  ASSERT_TRUE(control.scrollBackButton()->isVisible());
  control.scrollBackButton()->click();
  EXPECT_LT(bar->value(), bar->maximum());
}

TEST_F(SettingsPaneTest, EverySectionShowsInThePaneOfTheDefaultWindow) {
  REQUIRE_PRIVATE_DISPLAY();
  auto pane = makePane({Category::general, std::nullopt, false, {}});
  pane->resize(defaultPaneWidth, 800);
  pane->show();
  QApplication::processEvents();
  PillSegmentedControl* selector = pane->sectionSelector();
  // The part of the track that can be seen, in the viewport's own coordinates.
  const QRect shown = selector->track()->viewport()->rect();
  for (int i = 0; i < selector->count(); ++i) {
    QAbstractButton* segment = selector->segment(i);
    // A segment's position is relative to its parent, so it is mapped into the viewport before the
    // comparison. contains() needs the whole rectangle inside; a segment cut at the edge fails.
    const QRect at(segment->mapTo(selector->track()->viewport(), QPoint(0, 0)), segment->size());
    EXPECT_TRUE(shown.contains(at)) << segment->text().toStdString();
  }
  EXPECT_FALSE(selector->scrollForwardButton()->isVisible());
}

// Adding a row changes the page's height and moves the focus, and either one can make a scroll
// area jump. The test records the position before each click and compares it afterwards.
TEST_F(SettingsPaneTest, AddRuleKeepsThePageInPlaceAndScrollsToTheNewRuleRow) {
  REQUIRE_PRIVATE_DISPLAY();
  auto pane = makePane({Category::formattingRules, std::nullopt, false, {}});
  pane->resize(defaultPaneWidth, 700);
  pane->show();
  pane->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  QApplication::processEvents();
  auto* rules = pane->page()->findChild<FormattingRulesView*>();
  ASSERT_NE(rules, nullptr);
  QScrollArea* area = nullptr;
  // Climbs from the rules view to the nearest scroll area around it; the loop ends at the first
  // match or at the top of the tree.
  for (QWidget* w = rules->parentWidget(); w && !area; w = w->parentWidget())
    area = qobject_cast<QScrollArea*>(w);
  ASSERT_NE(area, nullptr);
  QScrollBar* bar = area->verticalScrollBar();
  // On a page that fits, the position would be 0 before and after, and the checks below would
  // prove nothing.
  ASSERT_GT(bar->maximum(), 0) << "the page is taller than the pane";
  // Scrolled down to the button, which has the focus, as after a click on it.
  area->ensureWidgetVisible(rules->addRuleButton());
  QApplication::processEvents();
  const int scrolled = bar->value();
  ASSERT_GT(scrolled, 0);
  // A simulated click need not give the button the focus as a real one does, so it is set by hand.
  // The focus moving off this button is part of what could pull the page away.
  rules->addRuleButton()->setFocus(Qt::MouseFocusReason);
  QTest::mouseClick(rules->addRuleButton(), Qt::LeftButton);
  // Showing the row, laying out the page, widening the scroll range and scrolling can each post
  // further events, so one round of processing may not be enough.
  for (int i = 0; i < 4; ++i)
    QApplication::processEvents();
  EXPECT_GE(bar->value(), scrolled) << "the page does not jump back up";
  EXPECT_TRUE(rules->newRuleField()->hasFocus());
  // Mapped into the viewport, so the check covers the whole row and not merely its top edge.
  const QRect row(rules->newRuleRow()->mapTo(area->viewport(), QPoint(0, 0)),
                  rules->newRuleRow()->size());
  EXPECT_TRUE(area->viewport()->rect().contains(row)) << "the new rule's row is in view";

  // Cancel leaves it where it is too, with the focus back on "Add rule".
  const int withRow = bar->value();
  QTest::mouseClick(rules->cancelButton(), Qt::LeftButton);
  for (int i = 0; i < 4; ++i)
    QApplication::processEvents();
  EXPECT_FALSE(rules->newRuleRow()->isVisible());
  // Without the row the page is shorter, and the old position may lie past its end. If it was 500
  // and the maximum is now 440, then 440 is as far down as the page can stay.
  EXPECT_GE(bar->value(), std::min(withRow, bar->maximum()));
}

// A child of a fixed ideal size.
class FlowTestBox final : public QWidget {
public:
  FlowTestBox(int w, int h, QWidget* parent) : QWidget(parent), hint_(w, h) {}
  // The layout measures and places by this hint, so fixed numbers here make the expected positions
  // exact and independent of fonts.
  QSize sizeHint() const override { return hint_; }

private:
  QSize hint_;
};

// measure() gives the size for a proposed width and setGeometry() places the children. Both are
// checked against the same cases, because a difference between them would make rows overlap or
// leave gaps.
TEST_F(SettingsPaneTest, FlowLayoutWrapsStrictlyAndIsAsWideAsItsWidestRow) {
  struct FlowCase {
    const char* name;
    std::vector<QSize> children;
    // Without a value no width is proposed and nothing wraps: 40 + 8 + 40 + 8 + 40 = 136 in one
    // row.
    std::optional<double> width;
    QSizeF size;
    std::vector<QPoint> places; // placed in a rectangle of the proposed width
  };
  // The gap is 8 both ways. Three of 40 in 100: two take 88, a third would need 136 and wraps to y
  // = 10 + 8 = 18, for a height of 18 + 12 = 30. Two of 46 need exactly 100 and stay together, so
  // a row breaks only when it is too wide. With mixed heights the tallest child sets the next row:
  // 30 + 8 = 38.
  const FlowCase cases[] = {
      {"no children", {}, 100, {0, 0}, {}},
      {"unspecified width: one row", {{40, 10}, {40, 20}, {40, 10}}, std::nullopt, {136, 20}, {}},
      {"three of 40 in 100",
       {{40, 10}, {40, 10}, {40, 12}},
       100,
       {88, 30},
       {{0, 0}, {48, 0}, {0, 18}}},
      {"two of 46 end exactly at 100", {{46, 10}, {46, 10}}, 100, {100, 10}, {{0, 0}, {54, 0}}},
      {"one wider than the width", {{150, 10}}, 100, {150, 10}, {{0, 0}}},
      {"width 0: one child per row",
       {{30, 10}, {50, 20}, {40, 5}},
       0,
       {50, 51},
       {{0, 0}, {0, 18}, {0, 46}}},
      {"mixed heights top-aligned",
       {{20, 30}, {20, 10}, {70, 10}},
       60,
       {70, 48},
       {{0, 0}, {28, 0}, {0, 38}}},
  };
  for (const auto& c : cases) {
    // The host owns the layout and the boxes as their parent, so each case starts with an empty
    // one and cleans up at the end of its pass.
    QWidget host;
    auto* flow = new FlowLayout(8, &host);
    std::vector<QWidget*> boxes;
    for (const auto& s : c.children) {
      boxes.push_back(new FlowTestBox(s.width(), s.height(), &host));
      flow->addWidget(boxes.back());
    }
    const auto size = flow->measure(c.width);
    EXPECT_EQ(QSizeF(size.width, size.height), c.size) << c.name;
    // Needed before the width is read below: the case without a proposed width has no places
    // listed and must not get that far.
    if (c.places.empty())
      continue;
    // The height of 500 is more than any case needs, so the width alone decides the wrapping.
    flow->setGeometry(QRect(0, 0, int(*c.width), 500));
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_EQ(boxes[i]->geometry().topLeft(), c.places[i]) << c.name << " child " << i;
      // Children keep their ideal size. The one of 150 stays 150 wide in a rectangle of 100 and
      // sticks out.
      EXPECT_EQ(boxes[i]->size(), c.children[i]) << c.name << " child " << i;
    }
  }
}

TEST_F(SettingsPaneTest, KeyboardPageNamesTheConfiguredFnKeyAsItChanges) {
  // Stored before the page is built, so the first texts have to come from the setting and not from
  // a later change.
  store.set("hotkeyFnKey", std::string("XF86Fn"));
  HotkeySettingsView page({store, accessibility, workspace, clock});
  page.show();
  // Looks the labels up again on each call, so it also holds if a change replaces labels instead
  // of rewriting them.
  auto texts = [&] {
    QStringList all;
    for (QLabel* label : page.findChildren<QLabel*>())
      all << label->text();
    return all.join("\n");
  };
  EXPECT_TRUE(texts().contains("Double-tap the Fn key to instantly record from any app"));
  EXPECT_TRUE(texts().contains("no Ctrl+V needed"));
  store.set("hotkeyFnKey", std::string("Control_R"));
  // The manual clock does not move by itself; this runs the work that the store's change has left
  // pending on it.
  clock.runPending();
  QApplication::processEvents();
  EXPECT_TRUE(texts().contains("Double-tap the Right Ctrl key to instantly record from any app"));
  EXPECT_TRUE(texts().contains("Skip the AI cleanup pass for Right Ctrl dictations."));
  // The page must not use the wording or key symbols of another platform. The symbol is stored as
  // UTF-8 and decoded before the search.
  for (const char* mac : {"\u2318", "Privacy & Security", "your Mac"})
    EXPECT_FALSE(texts().contains(QString::fromUtf8(mac))) << mac;
}

TEST_F(SettingsPaneTest, KeyboardPageDefaultsWritesAndTheAccessibilityNotice) {
  // Set before the page is built, because the notice's first state depends on it.
  accessibility.setTrusted(false);
  HotkeySettingsView page({store, accessibility, workspace, clock});
  page.show();
  // The store is still empty here, so these are the values the page assumes for keys that were
  // never written.
  const std::pair<SettingsToggle*, bool> defaults[] = {{page.hotkeyToggle(), false},
                                                       {page.soundsToggle(), true},
                                                       {page.autoPasteToggle(), true},
                                                       {page.autoCopyToggle(), true},
                                                       {page.instantModeToggle(), true}};
  for (const auto& [toggle, on] : defaults)
    EXPECT_EQ(toggle->isChecked(), on) << toggle->accessibleName().toStdString();
  // Showing a default must not write it; otherwise a later change of the default could not reach
  // existing users.
  EXPECT_FALSE(store.contains("autoPasteEnabled"));
  EXPECT_TRUE(page.accessibilityNotice()->isVisible()); // paste on, not trusted

  page.autoCopyToggle()->click();
  EXPECT_EQ(store.boolean("autoCopyEnabled"), false);
  // Pressing one toggle writes its own key and leaves the others unwritten.
  EXPECT_FALSE(store.contains("instantDictationEnabled"));
  page.autoPasteToggle()->click(); // off: the notice goes at once
  EXPECT_EQ(store.boolean("autoPasteEnabled"), false);
  EXPECT_FALSE(page.accessibilityNotice()->isVisible());
  page.autoPasteToggle()->click();
  EXPECT_TRUE(page.accessibilityNotice()->isVisible());

  store.set("dictationSoundsEnabled", false); // changed elsewhere: shows at once
  clock.runPending();
  EXPECT_FALSE(page.soundsToggle()->isChecked());

  accessibility.setTrusted(true);
  // The page asks for the permission again when the application becomes active. No window is
  // really switched in this test, so the signal is emitted by hand.
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_FALSE(page.accessibilityNotice()->isVisible());
}

TEST_F(SettingsPaneTest, LanguagePickerSearchesAndStoresTheChoice) {
  auto pane = makePane({Category::general, std::nullopt, false, {}});
  pane->show();
  auto* row = pane->page()->findChild<LanguageRow*>();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->button()->choice(), "English");
  row->button()->click();
  ASSERT_TRUE(pane->state().showLanguagePicker);
  // Lists the entries as they stand, with " *" after the checked one. They are read anew each time
  // because the search changes them.
  auto names = [&] {
    std::vector<std::string> out;
    for (auto* entry : row->popover()->entries())
      out.push_back(entry->look().text + (entry->look().checked ? " *" : ""));
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names().front(), "English *");
  // The search ignores case and outer spaces and matches inside a name: "en" is found at the start
  // of English and in the middle of French.
  row->popover()->searchField()->setText("  EN ");
  EXPECT_EQ(names(), (Names{"English *", "French"}));
  row->popover()->searchField()->setText("ja");
  EXPECT_EQ(names(), Names{"Japanese"});
  row->popover()->searchField()->setText("zz");
  EXPECT_TRUE(names().empty());
  EXPECT_TRUE(row->popover()->showsEmptyText());
  row->popover()->searchField()->setText("ja");
  row->popover()->entries()[0]->click();
  EXPECT_FALSE(pane->state().showLanguagePicker);
  // What is stored is the language code, while the button shows its name.
  EXPECT_EQ(store.string("transcriptionLanguage"), "ja");
  EXPECT_EQ(row->button()->choice(), "Japanese");
  EXPECT_EQ(pane->state().languageSearch, "ja"); // kept for the next opening

  // A stored code that the application has no name for is shown as it is, so the button is never
  // blank for it.
  store.set("transcriptionLanguage", std::string("pt"));
  auto unknown = makePane({Category::general, std::nullopt, false, {}});
  EXPECT_EQ(unknown->page()->findChild<LanguageRow*>()->button()->choice(), "pt");
}

// Half a 1256-pixel screen beside the collapsed sidebar, with a microphone of a long name: every
// text of the General page shows whole, in both themes.
TEST_F(SettingsPaneTest, TheGeneralPageAtHalfAScreensWidthShowsEveryTextWhole) {
  REQUIRE_PRIVATE_DISPLAY();
  AudioSource mic;
  mic.name = "usb_mic";
  mic.description = "Blue Yeti Stereo Microphone Analog Stereo (USB Audio Device, rear port)";
  mic.format = {48000, 1};
  audio.setSources({mic});
  // The manager has to learn the scripted sources before one of them can be selected by name.
  devices->refresh();
  devices->select(mic.name);
  // The theme applies to the whole application, so it is remembered here and put back at the end
  // for the tests that follow in the same process.
  const bool wasDark = DesktopAppearance::isDark();
  DesktopAppearance appearance;
  for (bool dark : {false, true}) {
    appearance.apply(dark ? ThemePreference::dark : ThemePreference::light);
    auto pane = makePane({Category::general, std::nullopt, false, {}});
    // Half of 1256 is 628; less the 76 of the collapsed sidebar, 552 are left for the pane.
    pane->resize(628 - 76, 900);
    pane->show();
    ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return pane->isVisible(); }));
    // Compared with an empty list rather than by count, so a failure prints the texts that were
    // cut.
    EXPECT_EQ(testing::cutLabels(*pane), std::vector<std::string>()) << (dark ? "dark" : "light");
    EXPECT_TRUE(testing::rendersSomething(*pane, dark ? "settings-general-628-dark"
                                                      : "settings-general-628-light"));
  }
  appearance.apply(wasDark ? ThemePreference::dark : ThemePreference::light);
}

// The General page's two pickers by keyboard alone: the button opens its list, Up and Down move
// (Down from the search field reaches the first entry, Up from the first goes back), Enter or
// Space chooses, Enter in the field takes the first match, Escape closes without a choice.
TEST_F(SettingsPaneTest, PickersWorkByKeyboard) {
  REQUIRE_PRIVATE_DISPLAY();
  AudioSource desk, usb;
  desk.name = "desk_mic", desk.description = "Desk Microphone", desk.format = {48000, 1};
  usb.name = "usb_mic", usb.description = "USB Headset", usb.format = {48000, 1};
  audio.setSources({desk, usb});
  devices->refresh();
  auto pane = makePane({Category::general, std::nullopt, false, {}});
  pane->resize(defaultPaneWidth, 800);
  pane->show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return pane->isVisible(); }));
  auto* language = pane->page()->findChild<LanguageRow*>();
  auto* microphone = pane->page()->findChild<MicrophoneRow*>();
  ASSERT_NE(language, nullptr);
  ASSERT_NE(microphone, nullptr);
  struct Case {
    const char* name;
    bool languages;     // else the microphones
    const char* keys;   // typed text, or one of "down", "up", "end", "enter", "space", "esc"
    const char* stored; // "" for the key removed, "-" for unchanged
  };
  // The microphone cases build on each other, so their order matters. The first stores desk_mic,
  // the second ends on usb_mic, Up leads back to desk_mic, and End to usb_mic again, which Escape
  // keeps. From there two Ups reach System default, the third stays there, and Enter removes the
  // key.
  const Case cases[] = {
      {"typed search, Enter takes the match", true, "Spa enter", "es"},
      {"typed search, Down and Enter", true, "Spa down enter", "es"},
      {"Down twice from an empty search", true, "down down enter", "-second"},
      {"Up from the first entry goes back to the field", true, "down up enter", "-first"},
      {"Space chooses too", true, "Jap down space", "ja"},
      {"Escape closes without a choice", true, "Ger down esc", "-"},
      {"the list starts on the current choice", false, "down enter", "desk_mic"},
      {"Down twice from System default", false, "down down enter", "usb_mic"},
      {"Up from the chosen one", false, "up enter", "desk_mic"},
      {"End then Space", false, "end space", "usb_mic"},
      {"Escape keeps the choice", false, "up esc", "-"},
      {"Up at the top stays on System default", false, "up up up enter", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from English, whatever the one before it chose. The microphone's key is
    // left alone.
    store.set("transcriptionLanguage", std::string("en"));
    SettingsPickerButton* button = c.languages ? language->button() : microphone->button();
    SettingsPickerPopover* popover = c.languages ? language->popover() : microphone->popover();
    const std::string key = c.languages ? "transcriptionLanguage" : "preferredInputDeviceUID";
    // Read after the reset, so a case that expects no change compares with the value it really
    // started from.
    const std::optional<std::string> before = store.string(key);
    // The button opens the list from the keyboard.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return popover->isVisible(); }, 2000));
    // The pane keeps the last search text for the next opening, so the field is emptied first. The
    // microphone list has no search field.
    if (popover->searchField()) {
      popover->searchField()->selectAll();
      QTest::keyClick(popover->searchField(), Qt::Key_Backspace);
    }
    const auto entries = popover->entries();
    ASSERT_GE(entries.size(), 2u);
    // The names are copied while the list is unfiltered, because typing changes the entries.
    // "-first" and "-second" in the table refer to these two.
    const std::string first = entries[0]->look().text, second = entries[1]->look().text;
    std::istringstream script(c.keys);
    for (std::string step; script >> step;) {
      // Keys go to whatever has the focus at that moment, as on a real keyboard, so the script
      // also proves that the focus moves between the field and the entries.
      QWidget* target = QApplication::focusWidget();
      // If the focus has left the popover, the rest of the script would land elsewhere, so the
      // case ends at the step that lost it.
      ASSERT_TRUE(target && (target == popover || popover->isAncestorOf(target))) << step;
      const std::map<std::string, Qt::Key> named = {
          {"down", Qt::Key_Down},    {"up", Qt::Key_Up},       {"end", Qt::Key_End},
          {"enter", Qt::Key_Return}, {"space", Qt::Key_Space}, {"esc", Qt::Key_Escape}};
      // The known step names become single keys and all else is typed as text. Steps are split at
      // spaces, so "Spa down enter" is three of them.
      if (auto k = named.find(step); k != named.end())
        QTest::keyClick(target, k->second);
      else
        QTest::keyClicks(target, QString::fromStdString(step));
      QApplication::processEvents();
    }
    EXPECT_FALSE(popover->isVisible());
    const std::string stored = c.stored;
    if (stored == "-") {
      EXPECT_EQ(store.string(key), before);
    } else if (stored == "-first" || stored == "-second") {
      const std::string name = stored == "-first" ? first : second;
      // The store holds a code and the entry shows a name, so the code is translated before the
      // two are compared.
      EXPECT_EQ(TranscriptionLanguage::displayName(store.string(key).value_or("")), name);
    } else if (stored.empty()) {
      // System default is stored as the absence of the key, not as a value of its own.
      EXPECT_FALSE(store.contains(key));
    } else {
      EXPECT_EQ(store.string(key), stored);
    }
  }
  // The store itself holds "en" again by now, since the cases reset it. The button is expected to
  // stay with the last pick, as the manual clock is not run in this test.
  EXPECT_EQ(language->button()->choice(), "Japanese"); // the last choice made
}

// The pickers' lists as assistive technologies read them: from the application down through the
// window and the picker's button to the popover, its search field and every entry by name, and
// back up again; an entry's press action chooses it.
TEST_F(SettingsPaneTest, PickerEntriesAreInTheAccessibilityTree) {
  REQUIRE_PRIVATE_DISPLAY();
  AudioSource desk;
  desk.name = "desk_mic", desk.description = "Desk Microphone", desk.format = {48000, 1};
  audio.setSources({desk});
  devices->refresh();
  auto pane = makePane({Category::general, std::nullopt, false, {}});
  pane->resize(defaultPaneWidth, 800);
  pane->show();
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] { return pane->isVisible(); }));
  // Depth first from the application, as a screen reader walks the tree.
  std::function<QAccessibleInterface*(QAccessibleInterface*, const QString&, QAccessible::Role,
                                      int)>
      find = [&](QAccessibleInterface* at, const QString& name, QAccessible::Role role,
                 int depth) -> QAccessibleInterface* {
    // The depth limit ends the walk if a faulty tree leads back into itself.
    if (!at || depth > 40)
      return nullptr;
    // The name alone is not enough: the microphone's button and its popover are both called
    // "Microphone" and differ by role.
    if (at->role() == role && at->text(QAccessible::Name) == name)
      return at;
    for (int i = 0; i < at->childCount(); ++i)
      if (auto* found = find(at->child(i), name, role, depth + 1))
        return found;
    return nullptr;
  };
  QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
  auto reachesTheApplication = [&](QAccessibleInterface* at) {
    // Climbs by parent links, with a limit on the steps in case they form a loop. Going down and
    // coming up use separate answers of the interfaces, so both directions are checked.
    for (int i = 0; at && i < 60; ++i, at = at->parent()) {
      if (at->object() == qApp)
        return true;
      QAccessibleInterface* up = at->parent();
      if (up && up->indexOfChild(at) < 0)
        return false; // a parent that does not list its child breaks the tree
    }
    return false;
  };
  struct Case {
    const char* button;
    const char* popover;
    const char* search; // "" for none
    std::vector<QString> entries;
    const char* key;
    const char* stored;
  };
  // The second listed entry is pressed where there is one: Spanish, stored as "es". The microphone
  // case lists one name, so that one is pressed and its source name "desk_mic" is stored.
  const Case cases[] = {
      {"Transcription language",
       "Transcription Language",
       "Search languages",
       {"English", "Spanish", "Japanese"},
       "transcriptionLanguage",
       "es"},
      {"Microphone", "Microphone", "", {"Desk Microphone"}, "preferredInputDeviceUID", "desk_mic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    auto* button = find(app, c.button, QAccessible::Button, 0);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->state().expanded);
    // Pressed through the accessibility action and not with click(), since this is the way
    // assistive technologies operate a button.
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_TRUE(button->state().expanded);
    // The search starts at the button, so the popover must be a descendant of it in the
    // accessibility tree.
    auto* popover = find(button, c.popover, QAccessible::Dialog, 0);
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(reachesTheApplication(popover));
    // Tests the first character: an empty string means that this picker has no search field.
    if (*c.search) {
      auto* field = find(popover, c.search, QAccessible::EditableText, 0);
      ASSERT_NE(field, nullptr);
      EXPECT_TRUE(field->state().focused);
      EXPECT_TRUE(reachesTheApplication(field));
    }
    for (const QString& name : c.entries) {
      auto* entry = find(popover, name, QAccessible::Button, 0);
      ASSERT_NE(entry, nullptr) << name.toStdString();
      EXPECT_TRUE(reachesTheApplication(entry)) << name.toStdString();
    }
    find(popover, c.entries[c.entries.size() > 1 ? 1 : 0], QAccessible::Button, 0)
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    // The press may take effect on a later turn of the event loop, so the stored value is waited
    // for. An absent key gives an empty optional, which doesn't match.
    EXPECT_TRUE(testing::XvfbSession::waitFor(
        [&] { return store.string(c.key) == std::optional<std::string>(c.stored); }, 2000));
    EXPECT_FALSE(button->state().expanded);
  }
}

// --- On the desktop: a real sound server, a settings program on PATH, AT-SPI's switch. ---

// A long device name is shown whole while the window has room for it; beyond that it is cut
// with an ellipsis and the whole name is the tool tip.
TEST_F(SettingsPaneTest, PickerPopoverGrowsForALongEntryWithinTheWindow) {
  auto pane = makePane({Category::general, std::nullopt, false, {}});
  pane->resize(defaultPaneWidth, 700);
  pane->show();
  auto* row = pane->page()->findChild<MicrophoneRow*>();
  ASSERT_NE(row, nullptr);
  SettingsPickerPopover* popover = row->popover();
  // The width the popover has before it is fitted to any entry. Long entries may widen it but must
  // not make it narrower than this.
  const int asked = popover->width();
  struct Case {
    std::string secondary;
    bool whole;
  };
  // Thirty characters must still be shown whole, while 400 can't fit in a window of this width and
  // must be cut.
  for (const auto& c : std::vector<Case>{{"Harness_Microphone_Array", true},
                                         {std::string(30, 'x'), true},
                                         {std::string(400, 'y'), false}}) {
    SettingsPickerEntry::Look look;
    look.text = "System default";
    look.secondary = c.secondary;
    look.checked = true;
    popover->setEntries({new SettingsPickerEntry(look)}, false);
    // The width is read after the popover has been shown, since fitting depends on the window
    // around the button.
    popover->showBelow(row->button());
    QApplication::processEvents();
    EXPECT_GE(popover->width(), asked);
    EXPECT_LE(popover->width(), pane->window()->width());
    bool cut = false;
    // The ellipsis is looked for in the label's own text, which works because the entry shortens
    // the text itself.
    for (auto* text : popover->entries()[0]->findChildren<QLabel*>())
      cut = cut || text->text().contains(QChar(0x2026));
    EXPECT_EQ(cut, !c.whole) << c.secondary.size();
    popover->hide();
  }
}

TEST_F(SettingsPaneTest, MicrophonePickerOnARealSoundServer) {
  REQUIRE_PRIVATE_DISPLAY();
  // Two null sources give the private server two input devices with known names, without any
  // hardware.
  server = std::make_unique<testing::PrivatePulseServer>(std::vector<std::string>{
      "module-null-source source_name=desk_mic", "module-null-source source_name=usb_mic"});
  pulse = std::make_unique<PulseAudioSystem>(server->address());
  // Has to happen before the pane is made, because the pane is given the manager that exists at
  // that moment.
  devices = std::make_unique<AudioInputDeviceManager>(*pulse, store, clock);
  auto pane = makePane({Category::general, std::nullopt, false, {}});
  pane->show();
  auto* row = pane->page()->findChild<MicrophoneRow*>();
  ASSERT_NE(row, nullptr);
  row->button()->click();
  ASSERT_TRUE(pane->state().showMicrophonePicker);
  auto entries = row->popover()->entries();
  // System default comes first, followed by the server's two sources.
  ASSERT_EQ(entries.size(), 3u);
  // rfind with position 0 tests for a prefix, so more text may follow "System default".
  EXPECT_EQ(entries[0]->look().text.rfind("System default", 0), 0u);
  EXPECT_TRUE(entries[0]->look().checked);
  EXPECT_FALSE(row->popover()->showsEmptyText());
  EXPECT_EQ(row->popover()->frameShape(), QFrame::Box) << "an edge of its own";
  EXPECT_EQ(row->popover()->lineWidth(), 1);
  entries[2]->click(); // the second null source
  EXPECT_FALSE(pane->state().showMicrophonePicker);
  ASSERT_TRUE(store.string("preferredInputDeviceUID").has_value());
  // The id is taken from the store rather than assumed, so the later selection uses exactly what
  // the picker wrote.
  const std::string chosen = *store.string("preferredInputDeviceUID");
  EXPECT_FALSE(row->note()->isVisible());

  row->button()->click();
  row->popover()->entries()[0]->click(); // System default removes the key
  EXPECT_FALSE(store.contains("preferredInputDeviceUID"));

  devices->select(chosen);
  std::string out;
  // Unloading by module name removes both null sources, so the selected microphone disappears as
  // if it had been unplugged.
  ASSERT_EQ(server->pactl("unload-module module-null-source", &out), 0) << out;
  // The server's notice arrives in real time while the manager works by the manual clock, so both
  // have to move until the note appears.
  ASSERT_TRUE(testing::pumpWithRealTime(
      clock,
      [&] {
        QApplication::processEvents();
        return row->note()->isVisible();
      },
      10));
  EXPECT_EQ(row->button()->choice(), "System default");
  EXPECT_EQ(row->note()->text().toStdString(),
            "That microphone is not connected right now, so recordings use the system default "
            "until it is back.");
}

// A settings program on PATH that writes its arguments to a file.
fs::path fakeSettingsProgram(const fs::path& folder) {
  // Put at the front of PATH, this folder makes the desktop's settings program resolve to the
  // script, and nothing real is opened.
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  const fs::path script = bin / "gnome-control-center";
  // Arguments are appended, so a second start would add a second line and be noticed. The stream
  // is a temporary and closes at the end of this statement, which matters because a file still
  // open for writing can't be executed.
  std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> '" << (folder / "argv.txt").string() << "'\n";
  // The execute permission is what lets the script be found and started through PATH.
  fs::permissions(script, fs::perms::owner_all);
  return bin;
}

// A file that does not exist reads as an empty string, so a program that never ran shows up as a
// plain mismatch.
std::string readWhole(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(SettingsPaneTest, HotkeyOnStartsTheKeyboardSettingsOnceHalfASecondLater) {
  REQUIRE_PRIVATE_DISPLAY();
  auto desktop = X11Workspace::connect();
  ASSERT_TRUE(desktop);
  // Copied into a string, because the pointer from getenv may no longer be valid once setenv
  // changes the variable.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (fakeSettingsProgram(folder.path()).string() + ":" + oldPath).c_str(), 1);
  HotkeySettingsView page({store, accessibility, *desktop, clock});
  page.hotkeyToggle()->click();
  EXPECT_EQ(store.boolean("globalHotkeyEnabled"), true);
  // The delay is measured by the manual clock: 0.4 seconds is too early, and 0.1 more makes the
  // half second. The real wait after it gives a program started too soon time to write its file.
  clock.advanceSeconds(0.4);
  QTest::qWait(300);
  EXPECT_FALSE(fs::exists(folder.path() / "argv.txt"));
  clock.advanceSeconds(0.1);
  EXPECT_TRUE(
      testing::XvfbSession::waitFor([&] { return fs::exists(folder.path() / "argv.txt"); }, 5000));
  page.hotkeyToggle()->click(); // off opens nothing
  // Well past the half second, so a start wrongly scheduled by switching off would have happened
  // by now.
  clock.advanceSeconds(2);
  QTest::qWait(300);
  ::setenv("PATH", oldPath.c_str(), 1);
  // Exactly one line: one start with the argument "keyboard" and none for switching off.
  EXPECT_EQ(readWhole(folder.path() / "argv.txt"), "keyboard\n");
}

TEST_F(SettingsPaneTest, NotificationsOpenSettingsStartsTheDesktopsNotificationsPanel) {
  REQUIRE_PRIVATE_DISPLAY();
  // GNOME's panel, offered on GNOME.
  const char* desktopBefore = std::getenv("XDG_CURRENT_DESKTOP");
  // Remembers whether the variable was set at all, so that an unset one is unset again at the end
  // rather than left empty.
  const bool hadDesktop = desktopBefore != nullptr;
  const std::string savedDesktop = hadDesktop ? desktopBefore : "";
  ::setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
  // Connected after the variable is set, so the workspace finds GNOME whenever it looks at it.
  auto desktop = X11Workspace::connect();
  ASSERT_TRUE(desktop);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  ::setenv("PATH", (fakeSettingsProgram(folder.path()).string() + ":" + oldPath).c_str(), 1);
  // The private session bus has no notification server: notifications read as refused.
  SettingsView pane({store, *devices, accessibility, *desktop, clock, {}, {}, {}, std::nullopt},
                    {Category::notifications, std::nullopt, false, {}});
  pane.resize(900, 700);
  pane.show();
  QPushButton* open = nullptr;
  // The button is looked up on each try because it appears once the page has learned that
  // notifications are refused, which takes a few turns.
  ASSERT_TRUE(testing::XvfbSession::waitFor([&] {
    open = pane.findChild<QPushButton*>("openNotificationSettings");
    return open != nullptr;
  }));
  open->click();
  EXPECT_TRUE(
      testing::XvfbSession::waitFor([&] { return fs::exists(folder.path() / "argv.txt"); }, 5000));
  ::setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(readWhole(folder.path() / "argv.txt"), "notifications\n");
  // The label for a failed start must exist, since it is used without a null check, but it stays
  // hidden after a successful one.
  EXPECT_FALSE(pane.findChild<QLabel*>("openSettingsFailed")->isVisible());
  if (hadDesktop)
    ::setenv("XDG_CURRENT_DESKTOP", savedDesktop.c_str(), 1);
  else
    ::unsetenv("XDG_CURRENT_DESKTOP");
}

// Switches the accessibility status on the session bus from a separate process, as another program
// would. --print-reply makes dbus-send wait for the answer, so the switch has been made when this
// returns true. The timeout keeps a silent bus from hanging the test, and any failure gives false.
bool setAccessibilityEnabled(bool on) {
  const std::string command =
      std::string("timeout 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                  "org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled "
                  "variant:boolean:") +
      (on ? "true" : "false") + " > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST_F(SettingsPaneTest, NoticeHidesWhenAccessibilityIsTurnedOnAndTheAppIsActiveAgain) {
  REQUIRE_PRIVATE_DISPLAY();
  // The bus may outlive a single test, so the starting state is set and not assumed.
  ASSERT_TRUE(setAccessibilityEnabled(false));
  DbusAccessibility bus({});
  HotkeySettingsView page({store, bus, workspace, clock});
  page.resize(900, 700);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  EXPECT_TRUE(page.accessibilityNotice()->isVisible());
  ASSERT_TRUE(setAccessibilityEnabled(true)); // granted outside the application
  // The grant alone changes nothing on the page. It is the application becoming active again that
  // makes the page ask, and the next lines show that difference.
  EXPECT_TRUE(page.accessibilityNotice()->isVisible());
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  EXPECT_FALSE(page.accessibilityNotice()->isVisible());
}

TEST_F(SettingsPaneTest, KeyboardAndGeneralPagesDrawOnThePrivateDisplay) {
  REQUIRE_PRIVATE_DISPLAY();
  // With paste on by default and no permission, the notice is part of the picture.
  accessibility.setTrusted(false);
  auto pane = makePane({Category::hotkey, std::nullopt, false, {}});
  pane->resize(1000, 820);
  pane->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  EXPECT_TRUE(testing::rendersSomething(*pane, "settings-keyboard"));
  // The fixture has reduceMotion on, so the new page is drawn in full at once and the picture is
  // not taken in the middle of a fade.
  pane->selectSection("general");
  EXPECT_TRUE(testing::rendersSomething(*pane, "settings-general"));
}

} // namespace
} // namespace orv
