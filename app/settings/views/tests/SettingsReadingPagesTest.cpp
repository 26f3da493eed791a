// The help, terms and privacy pages, Your Words against a recording server on 127.0.0.1, and the
// notification preferences page; screenshots on the private X server.
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/design/views/DesktopAppearance.h"
#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/take/views/Palette.h"
#include "app/dictation/take/views/SymbolGlyph.h"
#include "app/dictation/take/views/WidgetFade.h"
#include "app/dictation/transcription/CustomDictionaryService.h"
#include "app/settings/SettingsLegalContent.h"
#include "app/settings/views/CustomDictionaryView.h"
#include "app/settings/views/NotificationSettingsView.h"
#include "app/settings/views/SettingsGlyph.h"
#include "app/settings/views/SettingsToggle.h"
#include "app/settings/views/SettingsView.h"
#include "app/testkit/AccessibleNamed.h"
#include "app/testkit/TestAppState.h"
#include "app/testkit/WidgetScreenshot.h"
#include "app/testkit/XvfbSession.h"
#include "base/ManualClock.h"
#include "base/WorkerPool.h"
#include "base/tests/RunUntil.h"
#include "platform/accessibility/ScriptedAccessibility.h"
#include "platform/audio/ScriptedAudioSystem.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/workspace/ScriptedWorkspace.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariantAnimation>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orv {
namespace {

using Json = nlohmann::json;
using test::RecordingServer;
using Status = NotificationAuthorization::Status;

// Starts the X server only while the process has no Qt application yet; an application that
// already exists is left alone, whatever its platform. The return value then tells whether the run
// is really on X ("xcb"), which the screenshot test uses to skip itself. The accessibility bus is
// requested before ensure().
bool onPrivateDisplay() {
  if (!QCoreApplication::instance()) {
    testing::XvfbSession::withAccessibilityBus();
    testing::XvfbSession::ensure();
  }
  return QGuiApplication::platformName() == "xcb";
}

// Stands in for the system's permission prompt. A test sets what the status is now and what the
// user would answer, then checks the two counters to prove how often the page read the status or
// asked.
class ScriptedAuthorization final : public NotificationAuthorization {
public:
  Status status() override {
    ++statusReads;
    return current;
  }
  Status requestAuthorization() override {
    ++requests;
    // The answer becomes the status, so a status() read after the request agrees with what the
    // request returned.
    current = answer;
    return current;
  }
  Status current = Status::notDetermined;
  Status answer = Status::authorized;
  int statusReads = 0;
  int requests = 0;
};

// The pane's page as the view that draws it.
template <class T> T* pageAs(SettingsView& pane) {
  // Null when the pane shows a page of another type, so a test can assert on the result before
  // using it.
  return qobject_cast<T*>(pane.page());
}

// Searches the whole subtree, not just direct children, and gives an empty vector when no label
// has the name. Callers that need one text take it with at(0), which throws instead of reading
// past the end.
std::vector<std::string> texts(QWidget& root, const char* objectName) {
  std::vector<std::string> out;
  for (auto* label : root.findChildren<QLabel*>(objectName))
    out.push_back(label->text().toStdString());
  return out;
}

// Each test gets its own settings, server, client and clock. The members refer to one another, so
// they are declared in order of dependence and destroyed in reverse: the dictionary goes before
// the client, and the client before the server, the pool and the clock. Panes are locals of the
// tests and so are gone before any of these.
class ReadingPagesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Widgets need a running application, so this comes before a test builds a pane. The result is
    // ignored here because only the screenshot test depends on the platform.
    onPrivateDisplay();
    // The reader looks at the flag on each call, so a test can turn reduced motion on for a single
    // click and off again straight after.
    ReduceMotion::setReader([] { return reduce; });
    keychain.save("tok", KeychainManager::tokenKey);
    APIClient::Configuration c;
    // Requests go to the recording server, which is what lets the tests count them and read their
    // bodies.
    c.baseURL = server.base();
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
  }
  void TearDown() override {
    // Puts back a reader that does not depend on this fixture. The static flag itself is not reset
    // here, so a test that sets it must clear it again before it ends.
    ReduceMotion::setReader([] { return false; });
  }

  // Builds a pane on the fixture's fakes. The client, dictionary and clipboard are looked up
  // through lambdas when the pane asks for them, so a test may change the clipboard while the pane
  // is open. The lambdas hold the fixture, so the pane must not outlive the test.
  std::unique_ptr<SettingsView> makePane(SettingsCategory category) {
    SettingsView::Environment environment{
        *app.settings, devices, accessibility, workspace, clock, {}, {}, {}, std::nullopt};
    environment.clock = &clock;
    environment.services.appState = app.state.get();
    environment.services.apiClient = [this] { return client.get(); };
    environment.services.customDictionary = [this] { return dictionary.get(); };
    environment.services.clipboardText = [this] { return clipboard; };
    environment.services.notificationAuthorization = &authorization;
    // Copied when the pane is made: a test must set the flag before makePane(), and a pane that
    // already exists does not see a later change.
    environment.services.uiSnapshot = uiSnapshot;
    auto pane = std::make_unique<SettingsView>(
        std::move(environment), SettingsView::Options{category, std::nullopt, false, {}});
    pane->resize(900, 1000);
    return pane;
  }
  // Called by the tests that need it and not by SetUp, so that a test can first write the settings
  // the service works from. It dereferences the client, which exists only once SetUp has run.
  void makeDictionary() {
    dictionary = std::make_unique<CustomDictionaryService>(*client, *app.settings, clock,
                                                           [] { return "1"; });
  }
  // Runs posted work, the queued redraws and the deletion of replaced rows.
  void settle() {
    // Work run by the clock can queue Qt events, and those can post more work to the clock, so one
    // pass may not be enough. Five is a fixed number of rounds, not a wait: anything that depends
    // on a reply from the server needs settleUntil().
    for (int i = 0; i < 5; ++i) {
      clock.runPending();
      QCoreApplication::processEvents();
      // Outside a running event loop processEvents() leaves deleteLater() requests pending, so
      // they are sent by hand. Without this, replaced rows would still be found by findChildren().
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // For results that arrive from the worker threads or the server. Redraws and deletions run
  // before each check, so a condition may look for a widget as well as for a value. False means
  // the condition was not met, so callers assert on the result.
  template <class Done> bool settleUntil(Done done) {
    return test::runUntil(clock, [&] {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return done();
    });
  }

  // Static because the reader installed in SetUp is a lambda without captures.
  static inline bool reduce = false;
  // First of the members, so it is destroyed last: the app state, the device manager, the client
  // and the dictionary are all built on it.
  ManualClock clock;
  testing::TestAppState app{clock, "orv-reading-pages"};
  ScriptedAudioSystem audio;
  AudioInputDeviceManager devices{audio, *app.settings, clock};
  ScriptedAccessibility accessibility;
  ScriptedWorkspace workspace;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.reading-pages"};
  WorkerPool pool{2};
  RecordingServer server;
  // Made in SetUp because its configuration needs the server's address.
  std::unique_ptr<APIClient> client;
  std::unique_ptr<CustomDictionaryService> dictionary;
  ScriptedAuthorization authorization;
  std::optional<std::string> clipboard;
  bool uiSnapshot = false;
};

// Help questions.

TEST_F(ReadingPagesTest, OneAnswerOpensAtATimeWithItsHintAndSurvivesAPageChange) {
  auto pane = makePane(SettingsCategory::faqs);
  // Looked up again on each use, because a click or a change of section can replace the page's
  // widgets and leave a kept pointer dangling.
  auto questions = [&] { return pane->page()->findChildren<QPushButton*>("faqQuestion"); };
  ASSERT_EQ(questions().size(), 4);
  for (auto* q : questions())
    EXPECT_EQ(q->accessibleDescription(), "Expand answer");
  EXPECT_TRUE(pane->page()->findChildren<QLabel*>("faqAnswer").empty());
  EXPECT_EQ(questions()[0]->accessibleName(), "How does voice transcription work?");

  questions()[1]->click();
  settle();
  EXPECT_EQ(pane->state().expandedFAQ, std::string("Can I use Orvindle offline?"));
  // The length of the motion the click started, with reduced motion off. The same reading is 0 at
  // the end of this test, where the click comes with reduced motion on.
  EXPECT_EQ(pane->lastFAQAnimationMs(), 180);
  ASSERT_EQ(pane->page()->findChildren<QLabel*>("faqAnswer").size(), 1);
  // Offline dictation needs the speech model on the machine; the answer says so and where to
  // find how to install it without a connection.
  const std::string offline = texts(*pane->page(), "faqAnswer").at(0);
  EXPECT_TRUE(offline.starts_with("Yes, once the speech model is installed.")) << offline;
  EXPECT_NE(offline.find("the Dictation page names"), std::string::npos) << offline;
  EXPECT_EQ(questions()[1]->accessibleDescription(), "Collapse answer");
  EXPECT_TRUE(questions()[1]->isChecked());

  questions()[3]->click(); // another question closes the first
  settle();
  auto answers = texts(*pane->page(), "faqAnswer");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].starts_with("Yes. Your audio is transcribed on this computer"));
  EXPECT_FALSE(questions()[1]->isChecked());

  pane->selectSection("general");
  pane->selectSection("help"); // the open item is the pane's state, not the page's
  settle();
  EXPECT_EQ(texts(*pane->page(), "faqAnswer").size(), 1u);

  // The setting counts at the moment of the click, so it can be cleared again before the redraws
  // run. This click is on the question that is already open, so it closes it and leaves nothing
  // expanded.
  reduce = true;
  questions()[3]->click();
  reduce = false;
  settle();
  EXPECT_EQ(pane->lastFAQAnimationMs(), 0);
  EXPECT_EQ(pane->state().expandedFAQ, std::nullopt);
  EXPECT_TRUE(pane->page()->findChildren<QLabel*>("faqAnswer").empty());
}

// A screen reader opens and closes an answer with the question's toggle action, found by name
// from the application down.
TEST_F(ReadingPagesTest, AQuestionsToggleActionOpensAndClosesItsAnswer) {
  auto pane = makePane(SettingsCategory::faqs);
  // Qt lists the application's accessible children from its windows, so the pane has to be shown
  // before a search from the application can reach the question.
  pane->show();
  settle();
  QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
  const QString question = "Can I use Orvindle offline?";
  // The second round depends on the first: it finds the answer open and closes it with the same
  // action. The item is searched for anew each time, as the page may have rebuilt it.
  for (bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "opens" : "closes");
    auto* item = testing::accessibleNamed(app, question);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->actionInterface(), nullptr);
    ASSERT_TRUE(item->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::toggleAction()));
    // Read before the action, so it is the opposite of what the round is about to do: unchecked
    // when it opens, checked when it closes.
    EXPECT_EQ(item->state().checked, !opens);
    item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    settle();
    EXPECT_EQ(pane->state().expandedFAQ,
              opens ? std::optional<std::string>(question.toStdString()) : std::nullopt);
    EXPECT_EQ(pane->page()->findChildren<QLabel*>("faqAnswer").size(), opens ? 1u : 0u);
  }
}

TEST_F(ReadingPagesTest, AnOpenAnswerLiesInsideItsCardAndShowsEveryLine) {
  // At full width and at half a screen's (beside the collapsed sidebar).
  for (int width : {900, 552}) {
    SCOPED_TRACE(width);
    auto pane = makePane(SettingsCategory::faqs);
    pane->resize(width, 900);
    pane->show();
    // With the motion on, the measurements below could catch the answer part of the way open, at
    // less than its full height.
    reduce = true; // opens at once
    pane->page()->findChildren<QPushButton*>("faqQuestion")[0]->click();
    reduce = false;
    settle();
    QApplication::processEvents();
    auto* answer = pane->page()->findChild<QLabel*>("faqAnswer");
    auto* card = pane->page()->findChild<QWidget*>("faqCard");
    ASSERT_NE(answer, nullptr);
    ASSERT_NE(card, nullptr);
    // The answer may sit several widgets deep, so its corner is mapped into the card's own
    // coordinates before the insets are compared. In a card 500 wide, for example, an answer
    // spanning 20 to 479 passes on both sides.
    const QRect inCard(answer->mapTo(card, QPoint(0, 0)), answer->size());
    EXPECT_GE(inCard.left(), 20) << "inset from the card's edge";
    EXPECT_LE(inCard.right(), card->width() - 20);
    EXPECT_LE(inCard.bottom(), card->height() - 20);
    // heightForWidth() is what the wrapped text needs at the width it really got; a shorter label
    // would cut off its last lines.
    EXPECT_GE(answer->height(), answer->heightForWidth(answer->width()));
    EXPECT_TRUE(testing::rendersSomething(*pane, "settings-help-" + std::to_string(width)));
  }
}

// Legal pages.

TEST_F(ReadingPagesTest, LegalPagesShowTheirCardsInOrderUnderTheirHeadings) {
  struct Row {
    SettingsCategory category;
    std::string title;
    size_t cards;
    std::string last;
  };
  // The card count includes the unnumbered "Company Information" card, so it is one more than the
  // last number: 14 cards end with section 13, and 13 cards end with section 12.
  for (const Row& row :
       {Row{SettingsCategory::termsOfUse, "Terms of Service", 14, "13. Contact Us"},
        Row{SettingsCategory::privacyPolicy, "Privacy Policy", 13, "12. Contact Us"}}) {
    auto pane = makePane(row.category);
    QWidget* page = pane->page();
    auto* header = page->findChild<QWidget*>("pageHeader");
    ASSERT_TRUE(header);
    auto headerTexts = header->findChildren<QLabel*>();
    ASSERT_EQ(headerTexts.size(), 2);
    EXPECT_EQ(headerTexts[0]->text().toStdString(), row.title);
    EXPECT_EQ(headerTexts[1]->text(), "Last updated: March 3, 2026");
    auto titles = texts(*page, "legalSectionTitle");
    ASSERT_EQ(titles.size(), row.cards) << row.title;
    EXPECT_EQ(titles.front(), "Company Information");
    // Index and number coincide because the unnumbered card takes index 0, so titles[1] must start
    // with "1. ". A section inserted or removed without renumbering the rest fails here.
    for (size_t i = 1; i < titles.size(); ++i) // numbered without a gap
      EXPECT_TRUE(titles[i].starts_with(std::to_string(i) + ". ")) << titles[i];
    EXPECT_EQ(titles.back(), row.last);
    // The intro first, the closing line last, the cards between.
    auto* column = page->findChild<QWidget*>("legalCard");
    ASSERT_TRUE(column);
    EXPECT_EQ(texts(*column, "legalIntro").size(), 1u);
    EXPECT_EQ(texts(*column, "legalClosing").size(), 1u);
    EXPECT_TRUE(texts(*column, "legalClosing")[0].starts_with("By using Orvindle"));
  }
}

TEST_F(ReadingPagesTest, LegalSpacingAndElementKindsFollowTheContent) {
  using Kind = SettingsLegalContent::Kind;
  // Matches the end of the title, so the rows can leave out the section number and stay valid when
  // sections are renumbered. The first match in the document wins. An unknown title is reported as
  // a failure and gives an empty section.
  auto find = [](const SettingsLegalContent::Document& d, const std::string& title) {
    for (const auto& s : d.sections)
      if (s.title.ends_with(title))
        return s;
    ADD_FAILURE() << title;
    return SettingsLegalContent::Section{};
  };
  const auto& terms = SettingsLegalContent::termsOfService();
  const auto& privacy = SettingsLegalContent::privacyPolicy();
  // Extra space above sub-headings and emphasis lines, added to the card's 8 points.
  struct Row {
    const SettingsLegalContent::Document& document;
    std::string section;
    std::string text;
    int above;
  };
  // The numbers are the extra space alone. With the card's own 8 points, a row of 8 stands 16
  // below the element before it, a row of 4 stands 12 below, and a row of 0 keeps the plain 8.
  for (const Row& row : {
           Row{terms, "What We Do", "Important: Transcription Accuracy", 8},
           Row{terms, "Recording Consent \u2014 READ CAREFULLY", "Quick Reference", 4},
           Row{terms, "Your Content and Privacy", "Audio Recordings", 0},
           Row{terms, "Your Content and Privacy", "Data Retention", 4},
           Row{terms, "Disclaimers and Limitations", "Service Provided \"As Is\"", 0},
           Row{terms, "Disclaimers and Limitations", "Limitation of Liability", 4},
           Row{privacy, "What Information We Collect", "Information You Provide", 0},
           Row{privacy, "What Information We Collect", "What We DON'T Collect", 4},
           Row{privacy, "Who We Share Your Information With", "Hosting Provider", 4},
       }) {
    auto section = find(row.document, row.section);
    bool seen = false;
    for (size_t i = 0; i < section.elements.size(); ++i) {
      if (section.elements[i].text != row.text)
        continue;
      seen = true;
      EXPECT_EQ(section.elements[i].kind, Kind::subheading) << row.text;
      // The first element of a section counts as 0 whatever its own value says, since nothing
      // stands above it in the card. A row that expects 4 or 8 therefore also proves that its
      // sub-heading is not the first element.
      EXPECT_EQ(i == 0 ? 0 : section.elements[i].extraSpaceAbove, row.above) << row.text;
    }
    // Without this a sub-heading whose text was changed would match nothing, and its row would
    // pass unchecked.
    EXPECT_TRUE(seen) << row.text;
  }
  // Takes the last element, so this also checks that the emphasis line closes its section.
  auto used = find(privacy, "How We Use Your Information").elements.back();
  EXPECT_EQ(used.kind, Kind::emphasis);
  EXPECT_EQ(used.extraSpaceAbove, 4);
  auto local = find(privacy, "Local Storage and Tracking").elements.back();
  EXPECT_EQ(local.kind, Kind::emphasis);
  EXPECT_EQ(local.extraSpaceAbove, 0);
  for (const auto& [document, title] :
       {std::pair{&terms, std::string("General")}, {&privacy, "How Long We Keep Your Data"}})
    for (const auto& e : find(*document, title).elements)
      EXPECT_EQ(e.kind, Kind::bullet) << title;
  EXPECT_EQ(find(terms, "Termination").elements.size(), 1u);
  // A labelled row is one text in one style.
  auto* row = SettingsView::legalBulletRow(
      "Entire agreement: These terms are the complete agreement", nullptr);
  // The part before the colon is not split into a label of its own, and the plain format keeps Qt
  // from reading anything in the text as markup.
  EXPECT_EQ(row->findChildren<QLabel*>("legalBulletText").size(), 1);
  EXPECT_EQ(row->findChild<QLabel*>("legalBulletText")->textFormat(), Qt::PlainText);
  // The row was made without a parent, so no other widget deletes it.
  delete row;
}

// Your Words.

TEST_F(ReadingPagesTest, CorrectionsShowTheFourTextsAndEditInPlace) {
  makeDictionary();
  uiSnapshot = true;
  auto pane = makePane(SettingsCategory::general);
  pane->showCategory(SettingsCategory::customDictionary);
  auto* view = pageAs<CustomDictionaryView>(*pane);
  ASSERT_TRUE(view);
  // Types a pair into the editor, saves it and returns the error shown, or nullopt when it was
  // accepted. It holds the view variable by reference, so after view is pointed at the second pane
  // below, the same lambda drives that page.
  auto save = [&](const std::string& source, const std::string& target) {
    view->correctionSourceField()->setText(QString::fromStdString(source));
    view->correctionTargetField()->setText(QString::fromStdString(target));
    view->saveCorrection();
    return view->correctionError();
  };
  EXPECT_FALSE(view->saveButton()->isEnabled());
  EXPECT_EQ(save("  Tavis ", "Tavish"), std::nullopt);
  ASSERT_EQ(view->corrections().size(), 1u);
  EXPECT_EQ(view->corrections()[0].source, "Tavis"); // listed trimmed
  EXPECT_TRUE(view->correctionSourceField()->text().isEmpty());
  struct Row {
    std::string source, target, error;
  };
  // Only "Tavis" to "Tavish" is stored while these run. The first row differs from it only in case
  // and still counts as the same spelling. Each refusal must leave the list at one rule and the
  // typed text in its field, whereas an accepted save empties the field.
  for (const Row& row : {
           Row{"tavis", "Tavish B",
               "A correction for this spelling already exists. Edit it below."},
           Row{"Sara", "Sara Lee", "This overlaps another correction; use a direct replacement."},
           Row{"Bob", "Bob", "Enter different words or phrases, up to 80 characters each."},
       }) {
    EXPECT_EQ(save(row.source, row.target), row.error) << row.source;
    EXPECT_EQ(view->correctionSourceField()->text().toStdString(), row.source); // kept
    EXPECT_EQ(view->corrections().size(), 1u);
  }
  // Source and target are compared with their case, so this pair is accepted where "Bob" to "Bob"
  // was not, although the check for an existing spelling ignores case. The list now holds two
  // rules, with "Tavis" still first.
  EXPECT_EQ(save("Kris", "kris"), std::nullopt); // differ only in capitalisation
  // Editing the same misheard form updates in place; removing it resets the editor.
  const std::string id = view->corrections()[0].id;
  view->startEditing(id);
  EXPECT_EQ(view->saveButton()->text(), "Update correction");
  EXPECT_FALSE(view->cancelButton()->isHidden());
  // While its own rule is being edited, the spelling "Tavis" is not treated as a duplicate. The
  // rule keeps its id and its place, and no third one is added.
  EXPECT_EQ(save("Tavis", "Tavish Rua"), std::nullopt);
  ASSERT_EQ(view->corrections().size(), 2u);
  EXPECT_EQ(view->corrections()[0].target, "Tavish Rua");
  EXPECT_EQ(view->corrections()[0].id, id);
  view->startEditing(id);
  // Index 1 is the "Kris" rule, not the one in the editor.
  view->removeCorrection(view->corrections()[1].id);
  EXPECT_EQ(view->editingCorrectionID(), id); // another rule: the editor stays
  view->removeCorrection(id);
  EXPECT_EQ(view->editingCorrectionID(), std::nullopt);
  EXPECT_TRUE(view->correctionSourceField()->text().isEmpty());
  EXPECT_TRUE(view->cancelButton()->isHidden());

  // A hundred rules: the next is refused and the counter reads 100/100.
  std::vector<PersonalCorrections::Rule> many;
  // The number is padded with zeros to twelve digits, so each id is distinct and of one length: 7
  // becomes eleven zeros and a 7, 42 becomes ten zeros and 42.
  for (int i = 0; i < 100; ++i)
    many.push_back({"00000000-0000-4000-8000-" + std::string(12 - std::to_string(i).size(), '0') +
                        std::to_string(i),
                    "src" + std::to_string(i), "dst" + std::to_string(i)});
  ASSERT_EQ(PersonalCorrections::save(many, *app.settings), std::nullopt);
  // The rules were written straight to the settings, behind the open page's back, so a new pane is
  // made to load them.
  auto fresh = makePane(SettingsCategory::general);
  fresh->showCategory(SettingsCategory::customDictionary);
  // Also redirects the save lambda, which the last check uses, to the page with the full list.
  view = pageAs<CustomDictionaryView>(*fresh);
  EXPECT_EQ(view->findChild<QLabel*>("correctionCounter")->text(), "100/100");
  EXPECT_EQ(save("another", "Another"),
            "You can save up to 100 corrections. Remove one before adding another.");
}

TEST_F(ReadingPagesTest, YourWordsHeaderSymbolAndTheMotionOfAddingRemovingAndRevealing) {
  makeDictionary();
  uiSnapshot = true;
  auto pane = makePane(SettingsCategory::general);
  pane->show();
  pane->showCategory(SettingsCategory::customDictionary);
  settle();
  auto* view = pageAs<CustomDictionaryView>(*pane);
  ASSERT_TRUE(view);
  // The header's symbol: 20 points, the accent colour, drawn as an outline of its own.
  auto* symbol = view->findChild<SettingsGlyph*>("yourWordsSymbol");
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(symbol->name(), "textformat.abc");
  EXPECT_TRUE(SymbolGlyph::isKnown(symbol->name()));
  EXPECT_EQ(symbol->size(), QSize(20, 20));
  const QImage drawn = symbol->grab().toImage();
  const QColor accent = Palette::accent.resolved(Palette::isDark(*view));
  // Counts pixels of exactly the accent colour. Blended pixels at the edges of the strokes do not
  // match, so more than 8 means solid strokes were drawn in the right colour and not just a faint
  // trace.
  int inked = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      if (QColor(drawn.pixel(x, y)).rgb() == accent.rgb())
        ++inked;
  EXPECT_GT(inked, 8);

  // Finds the slot around a word's row, which is the widget that moves. A removed row stays in the
  // tree, disabled, until its motion ends, so disabled rows are passed over here and looked for by
  // leavingSlot instead.
  auto slotOf = [&](const char* word) -> QWidget* {
    for (auto* row : view->findChildren<QWidget*>("wordRow"))
      for (auto* label : row->findChildren<QLabel*>())
        if (label->text() == word && row->isEnabled())
          return row->parentWidget();
    return nullptr;
  };
  auto leavingSlot = [&]() -> QWidget* {
    for (auto* row : view->findChildren<QWidget*>("wordRow"))
      if (!row->isEnabled())
        return row->parentWidget();
    return nullptr;
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<QWidget*()> moving;
    bool goes; // the widget leaves once the motion ends
  } cases[] = {
      {"reveal", [&] { view->findChild<QPushButton*>("addWord")->click(); },
       [&] { return view->newWordField()->parentWidget(); }, false},
      {"add",
       [&] {
         view->newWordField()->setText("Aroha");
         view->submitNewWord();
       },
       [&] { return slotOf("Aroha"); }, false},
      {"remove", [&] { slotOf("Aroha")->findChild<QPushButton*>("removeWord")->click(); },
       leavingSlot, true},
  };
  // The cases build on each other and must keep this order: the first opens the field, the second
  // types "Aroha" into it, and the third removes that word again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    // Asked for only after the action, since the moving widget may not exist before it. The
    // QPointer turns null when the widget is deleted, which is how the end of a removal is seen
    // below.
    QPointer<QWidget> widget = c.moving();
    ASSERT_NE(widget, nullptr);
    auto* motion = widget->findChild<QVariantAnimation*>("yourWordsMotion");
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->duration(), 200);
    EXPECT_EQ(motion->easingCurve(), WidgetFade::easeInOut());
    // Taken from the size hint because the current height is held down by the motion. A natural
    // height of 40 should be capped at about 20 halfway through.
    const int natural = widget->sizeHint().height();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // Halfway the widget is half there, in height and in opacity; at the end it is whole, or
    // gone.
    motion->setCurrentTime(100);
    EXPECT_NEAR(effect->opacity(), 0.5, 0.02);
    EXPECT_NEAR(widget->maximumHeight(), natural / 2.0, 1.5);
    motion->setCurrentTime(50);
    // 50 of 200 ms is a quarter of the time. A straight line would give 0.25, but the curve has
    // reached only 0.129; a widget that is leaving runs the other way and still has 0.871.
    EXPECT_NEAR(effect->opacity(), c.goes ? 1 - 0.129 : 0.129, 0.02); // slow at the start
    motion->setCurrentTime(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (c.goes) {
      EXPECT_EQ(widget, nullptr);
      continue;
    }
    ASSERT_NE(widget, nullptr);
    // The effect and the height cap must both be taken off at the end; a cap left behind would
    // stop the widget from growing with its contents later.
    EXPECT_EQ(widget->graphicsEffect(), nullptr);
    EXPECT_EQ(widget->maximumHeight(), QWIDGETSIZE_MAX);
  }
  EXPECT_EQ(dictionary->words(), std::vector<std::string>{"Orvindle"});
}

// The example card stands in for an empty hint list, which the service itself never gives (its
// first word is always the product's name): the page is handed an empty list here.
TEST_F(ReadingPagesTest, AnEmptyHintListShowsTheFaintExampleCardUntilTheAddRowOpens) {
  makeDictionary();
  std::vector<std::string> words;
  // Built directly and not through a pane, because the last function is where the page gets its
  // words and the test has to supply an empty list there.
  CustomDictionaryView view({*dictionary, *app.settings, {}, true, [&] { return words; }},
                            std::nullopt);
  view.resize(700, 900);
  view.show();
  settle();
  auto* card = view.findChild<QWidget*>("exampleCard");
  ASSERT_NE(card, nullptr);
  std::vector<std::string> shown;
  for (auto* label : card->findChildren<QLabel*>())
    shown.push_back(label->text().toStdString());
  EXPECT_EQ(shown, (std::vector<std::string>{"Aroha", "-", "a name", "ASAP", "-", "an abbreviation",
                                             "Kubernetes", "-", "a technical term"}));
  // The nine labels come in threes of word, dash and description, so index 2 is the first
  // description, "a name".
  EXPECT_TRUE(card->findChildren<QLabel*>()[2]->font().italic());
  auto* faint = qobject_cast<QGraphicsOpacityEffect*>(card->graphicsEffect());
  ASSERT_NE(faint, nullptr);
  EXPECT_DOUBLE_EQ(faint->opacity(), 0.6);
  EXPECT_EQ(view.findChild<QWidget*>("hintCounter"), nullptr);
  EXPECT_EQ(view.findChild<QWidget*>("hintList"), nullptr);

  // The add row replaces it, and it does not come back while the row is open.
  view.revealAddField();
  settle();
  EXPECT_EQ(view.findChild<QWidget*>("exampleCard"), nullptr);

  // A list with words shows them instead.
  CustomDictionaryView listed({*dictionary,
                               *app.settings,
                               {},
                               true,
                               [] {
                                 return std::vector<std::string>{"Orvindle", "Aroha"};
                               }},
                              std::nullopt);
  listed.show();
  settle();
  EXPECT_EQ(listed.findChild<QWidget*>("exampleCard"), nullptr);
  EXPECT_NE(listed.findChild<QWidget*>("hintList"), nullptr);
}

TEST_F(ReadingPagesTest, HintWordsAddPasteRemoveAndSyncWithRetry) {
  // Loading fails while every other request succeeds, so adding and removing words can sync
  // normally and only the retry at the end, which loads, runs into an error.
  server.script([](const RecordingServer::Recorded& r) {
    if (r.method == "GET")
      return RecordingServer::Reply{500, "{}"};
    return RecordingServer::Reply{200, Json{{"words", Json::array()}}.dump()};
  });
  makeDictionary();
  uiSnapshot = true; // showing sends nothing
  auto pane = makePane(SettingsCategory::general);
  pane->show();
  pane->showCategory(SettingsCategory::customDictionary);
  settle();
  auto* view = pageAs<CustomDictionaryView>(*pane);
  ASSERT_TRUE(view);
  EXPECT_EQ(server.count(), 0u);
  auto rows = [&] { return view->findChildren<QWidget*>("wordRow"); };
  ASSERT_EQ(rows().size(), 1);
  EXPECT_EQ(rows()[0]->findChildren<QPushButton*>("removeWord").size(), 0); // "Orvindle"
  EXPECT_EQ(view->findChild<QLabel*>("hintCounter")->text(), "1/100 words");

  // Paste: trimmed, cut to 50, not split; a text with an inner line break is refused.
  clipboard = std::string("  ") + std::string(120, 'k') + "\n";
  view->pasteFromClipboard();
  EXPECT_TRUE(view->showAddField());
  EXPECT_EQ(view->newWordField()->text().size(), 50);
  clipboard = "Aroha\nTane";
  view->pasteFromClipboard();
  EXPECT_EQ(view->newWordField()->text().size(), 50);
  view->newWordField()->setText("  Aroha  ");
  view->submitNewWord();
  EXPECT_TRUE(view->newWordField()->text().isEmpty());
  // The same word in capitals is a duplicate. The field is emptied as after a normal add, but the
  // list checked below still has just one "Aroha".
  view->newWordField()->setText("AROHA");
  view->submitNewWord();
  EXPECT_TRUE(view->newWordField()->text().isEmpty());
  settle();
  EXPECT_EQ(dictionary->words(), (std::vector<std::string>{"Orvindle", "Aroha"}));
  ASSERT_TRUE(settleUntil([&] { return !dictionary->hasPendingChanges(); }));
  ASSERT_EQ(rows().size(), 2);
  settle();
  // Row 0 is the product's name, which has no remove button, so the added word's row is the one to
  // use.
  rows()[1]->findChild<QPushButton*>("removeWord")->click();
  settle();
  EXPECT_EQ(dictionary->words(), std::vector<std::string>{"Orvindle"});

  // A failed load shows its text; "Retry sync" still asks the backend.
  ASSERT_TRUE(settleUntil([&] { return !dictionary->hasPendingChanges(); }));
  const size_t before = server.count();
  view->retrySync();
  ASSERT_TRUE(settleUntil([&] { return dictionary->syncError().has_value(); }));
  EXPECT_EQ(server.count(), before + 1);
  ASSERT_TRUE(settleUntil([&] { return view->findChild<QPushButton*>("retrySync") != nullptr; }));
  EXPECT_EQ(view->findChild<QPushButton*>("retrySync")->text(), "Retry sync");
  EXPECT_EQ(texts(*view, "syncError"),
            std::vector<std::string>{CustomDictionaryService::loadFailedText});
}

// Notification preferences.

TEST_F(ReadingPagesTest, NotificationSwitchesPostTheirCategoriesAndConfirmOnce) {
  server.replyAlways({200, "{}"});
  auto pane = makePane(SettingsCategory::notifications);
  auto* view = pageAs<NotificationSettingsView>(*pane);
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->findChild<QWidget*>("notificationCategories")); // master off
  // Switching the master on also posts, so this is the first of the three requests counted at the
  // end of the test.
  view->findChild<SettingsToggle*>("notifMasterEnabled")->click();   // the switch itself
  settle();
  EXPECT_EQ(app.settings->boolean("notifMasterEnabled"), true);
  EXPECT_EQ(authorization.requests, 1); // never asked: asking comes with switching on
  ASSERT_TRUE(settleUntil([&] { return view->savedConfirmation(); }));
  EXPECT_TRUE(view->findChild<QWidget*>("notificationCategories"));
  clock.advanceSeconds(2.1);
  settle();
  EXPECT_FALSE(view->savedConfirmation());

  view->setSwitch("notifWeeklyTip", false);
  ASSERT_TRUE(settleUntil([&] { return view->savedConfirmation(); }));
  // One second into the first confirmation's two. After the second save another 1.05 seconds bring
  // it to 2.05, so it ends on the first save's time; had the second save started the two seconds
  // again, it would still be showing.
  clock.advanceSeconds(1);
  view->setSwitch("notifWeeklyTip", true);
  ASSERT_TRUE(settleUntil([&] { return server.count() == 3 && !view->isSaving(); }));
  EXPECT_TRUE(view->savedConfirmation());
  clock.advanceSeconds(1.05); // two seconds after the first: gone, though the second came later
  settle();
  EXPECT_FALSE(view->savedConfirmation());

  auto bodies = server.requests();
  ASSERT_EQ(bodies.size(), 3u);
  EXPECT_TRUE(bodies[1].target.ends_with("/api/notifications"));
  // Each post carries all five categories and not just the one that changed. Both sides are
  // parsed, so the order of the keys does not matter.
  EXPECT_EQ(Json::parse(bodies[1].body),
            Json::parse(R"({"weeklyDigest":true,"voiceLetter":true,"weeklyTip":false,)"
                        R"("softwareUpdates":true,"crmUpdates":false})"));
  EXPECT_EQ(app.settings->boolean("notifWeeklyTip"), true);
}

TEST_F(ReadingPagesTest, QuickNotificationSavesAreSentInOrderWithTheLatestLast) {
  server.script([](const RecordingServer::Recorded& r) {
    RecordingServer::Reply reply{200, "{}"};
    // Holds back just the first post, the one with the digest off and the voice letter still on.
    // Once the voice letter is off too, the condition is false and the reply comes at once.
    reply.stall =
        Json::parse(r.body)["weeklyDigest"] == false && Json::parse(r.body)["voiceLetter"] == true;
    return reply;
  });
  app.settings->set("notifMasterEnabled", true);
  authorization.current = Status::authorized;
  auto pane = makePane(SettingsCategory::notifications);
  auto* view = pageAs<NotificationSettingsView>(*pane);
  view->setSwitch("notifWeeklyDigest", false); // its answer is slow
  // Makes sure the first post has reached the server, so the next two switches are changed while
  // it is still waiting for its answer.
  ASSERT_TRUE(server.waitFor(1));
  view->setSwitch("notifVoiceLetter", false);
  view->setSwitch("notifWeeklyTip", false);
  server.release();
  // Three changes make two posts: the two made during the wait go out together after the first is
  // answered, with the latest values of both.
  ASSERT_TRUE(settleUntil([&] { return server.count() == 2 && !view->isSaving(); }));
  auto last = Json::parse(server.requests().back().body);
  EXPECT_EQ(last["voiceLetter"], false);
  EXPECT_EQ(last["weeklyTip"], false);
  EXPECT_TRUE(view->savedConfirmation());
}

// XDG_CURRENT_DESKTOP for one scope.
class CurrentDesktop {
public:
  // The old value is copied into a string because setenv() may invalidate the pointer that
  // getenv() returned.
  explicit CurrentDesktop(const char* name) {
    if (const char* old = std::getenv("XDG_CURRENT_DESKTOP"))
      saved_ = old;
    setenv("XDG_CURRENT_DESKTOP", name, 1);
  }
  // A variable that was not set before is removed again, not left as an empty string.
  ~CurrentDesktop() {
    if (saved_)
      setenv("XDG_CURRENT_DESKTOP", saved_->c_str(), 1);
    else
      unsetenv("XDG_CURRENT_DESKTOP");
  }

private:
  std::optional<std::string> saved_;
};

// The banner names GNOME's panel and offers to open it only on GNOME; elsewhere (a bare window
// manager, KDE) it names no desktop's settings.
TEST_F(ReadingPagesTest, TheDeniedBannerNamesOnlyTheDesktopThatRuns) {
  authorization.current = Status::denied;
  struct Row {
    const char* desktop;
    bool gnome;
  } rows[] = {
      {"GNOME", true}, {"ubuntu:GNOME", true}, {"", false}, {"KDE", false}, {"openbox", false}};
  // The variable can be a list separated by colons, so "ubuntu:GNOME" has to count as GNOME, while
  // an empty value does not.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.desktop);
    // Declared before the pane, so the variable keeps its value until the pane is gone.
    CurrentDesktop desktop(row.desktop);
    auto pane = makePane(SettingsCategory::notifications);
    pane->show();
    settle();
    auto* view = pageAs<NotificationSettingsView>(*pane);
    ASSERT_TRUE(view->deniedBanner());
    const std::string advice = texts(*view, "deniedAdvice").at(0);
    EXPECT_EQ(advice, row.gnome ? NotificationSettingsView::gnomeDeniedAdvice
                                : NotificationSettingsView::deniedAdvice);
    EXPECT_EQ(advice.find("GNOME") != std::string::npos, row.gnome);
    // The button exists on each desktop and is merely hidden outside GNOME. isVisible() is also
    // false for a child of a window that is not shown, which is why the pane is shown first.
    EXPECT_EQ(
        view->deniedBanner()->findChild<QPushButton*>("openNotificationSettings")->isVisible(),
        row.gnome);
  }
}

TEST_F(ReadingPagesTest, DeniedNotificationsShowTheBannerUnlessStartedForASnapshot) {
  authorization.current = Status::denied;
  CurrentDesktop desktop("GNOME");
  auto pane = makePane(SettingsCategory::notifications);
  pane->show();
  settle();
  auto* view = pageAs<NotificationSettingsView>(*pane);
  ASSERT_TRUE(view->deniedBanner());
  view->deniedBanner()->findChild<QPushButton*>("openNotificationSettings")->click();
  ASSERT_EQ(workspace.openedURLs().size(), 1u);
  EXPECT_EQ(workspace.openedURLs()[0],
            "x-apple.systempreferences:com.apple.preference.notifications");
  EXPECT_FALSE(view->openFailedLine()->isVisible());
  // Without a settings program the page says what to do instead.
  workspace.setOpenURLResult(false);
  view->deniedBanner()->findChild<QPushButton*>("openNotificationSettings")->click();
  EXPECT_TRUE(view->openFailedLine()->isVisible());
  EXPECT_EQ(view->openFailedLine()->text().toStdString(), NotificationSettingsView::openFailedText);

  // Set before the second pane is made, since the pane takes the value over when it is built.
  uiSnapshot = true;
  // The first pane has already read the status, so the check is that the count stays where it is,
  // not that it is zero. The status is still denied, yet the banner stays away because the page
  // does not ask.
  const int reads = authorization.statusReads;
  auto still = makePane(SettingsCategory::notifications);
  still->show();
  settle();
  EXPECT_EQ(authorization.statusReads, reads);
  EXPECT_FALSE(pageAs<NotificationSettingsView>(*still)->deniedBanner());
}

// Screenshots.

TEST_F(ReadingPagesTest, TermsAndYourWordsDrawOnThePrivateDisplay) {
  // An application started earlier in the process on another platform cannot be moved to X, so the
  // test is skipped instead of failing.
  if (!onPrivateDisplay())
    GTEST_SKIP() << "needs the private X server (ctest runs each test alone)";
  // The words and the correction are stored before the dictionary and the panes are made, so the
  // pages have something to draw from the start.
  app.settings->set(CustomDictionaryService::storageKey,
                    std::vector<std::string>{"Orvindle", "Aroha", "Kubernetes"});
  app.settings->set(CustomDictionaryService::pendingKey, false);
  ASSERT_EQ(PersonalCorrections::save({{"00000000-0000-4000-8000-000000000001", "Tavis", "Tavish"}},
                                      *app.settings),
            std::nullopt);
  makeDictionary();
  uiSnapshot = true;
  for (auto [category, name] : {std::pair{SettingsCategory::termsOfUse, "settings-terms"},
                                {SettingsCategory::privacyPolicy, "settings-privacy"},
                                {SettingsCategory::faqs, "settings-faqs"},
                                {SettingsCategory::notifications, "settings-notifications"}}) {
    auto pane = makePane(category);
    pane->show();
    settle();
    EXPECT_TRUE(testing::rendersSomething(*pane, name)) << name;
  }
  // Your Words in both appearances, as the application sets them.
  DesktopAppearance appearance;
  // The appearance changes the palette of the whole application, so the old one is kept and put
  // back at the end for tests that run later in the same process.
  const QPalette original = QApplication::palette();
  for (const bool dark : {false, true}) {
    // Applied before the pane is built, so its widgets start out with the colours of this round.
    appearance.apply(dark ? ThemePreference::dark : ThemePreference::light);
    reduce = true; // the page shows at once, without its fade
    auto pane = makePane(SettingsCategory::general);
    pane->show();
    pane->showCategory(SettingsCategory::customDictionary);
    reduce = false;
    settle();
    EXPECT_TRUE(testing::rendersSomething(*pane, dark ? "settings-your-words-dark"
                                                      : "settings-your-words"));
  }
  QApplication::setPalette(original);
}

} // namespace
} // namespace orv
