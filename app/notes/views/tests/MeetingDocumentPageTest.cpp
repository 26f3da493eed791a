// The meeting page offscreen: progress while parsing, chips and names, renaming in place
// through the keyboard and the mouse (saved to a scripted backend on 127.0.0.1), the tabs and
// the full rows, and rows built only near the visible part of a long meeting.
#include "app/notes/views/MeetingDocumentPage.h"

#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NoteResponse.h"
#include "app/notes/views/MeetingCleanRow.h"
#include "app/notes/views/MeetingDocumentTabs.h"
#include "app/notes/views/MeetingFullRow.h"
#include "app/notes/views/MeetingPeopleChips.h"
#include "app/notes/views/MeetingRenameTip.h"
#include "app/notes/views/MeetingSpeakerAvatar.h"
#include "app/notes/views/MeetingSpeakerName.h"
#include "app/testkit/TestAppState.h"
#include "base/ManualClock.h"
#include "base/StrictJson.h"
#include "base/WorkerPool.h"
#include "base/tests/PictureFolder.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <chrono>
#include <thread>

namespace orv {
namespace {

using Side = MeetingParagraph::Side;
using test::RecordingServer;

// Returns the one QApplication a process may have, taking over an existing instance if there is
// one. The arguments are static because Qt keeps referring to argc and argv for as long as the
// application lives, and the object is never deleted, so it outlasts every test's widgets.
QApplication& pageApp() {
  static int argc = 1;
  static char name[] = "meeting-document-page-test";
  static char* argv[] = {name, nullptr};
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
    return *existing;
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Two speakers, already tidy, under a summary, as the meeting finisher stores a note.
const std::string twoSpeakers = "[00:01] 👥 Them: Hi.\n\n"
                                "[00:03] 🙋 You: Hello there.\n\n"
                                "[00:05] 👥 Them: How are you?";

// Builds a meeting whose two texts differ in length on purpose. With the default lines the
// enhanced text has three spoken lines, while the transcript adds "um okay bye" and the notice
// "Recording paused". The clean tab therefore has 3 rows and the full tab 5, which is how the
// tests tell them apart.
Note meetingNote(int64_t id, const std::string& lines = twoSpeakers) {
  Note note;
  note.id = id;
  note.userId = 7;
  note.title = "Standup";
  note.transcript = lines + "\n\n[00:08] 🙋 You: um okay bye\n\nRecording paused";
  note.enhancedText = "Quick check-in.\n\nTranscript\n\n" + lines;
  note.workflowType = "meeting";
  note.createdAt = "2026-12-01T09:00:00Z";
  note.durationSeconds = 95;
  return note;
}

// Joins a real model and page to a scripted server. Time in the model moves only when a test runs
// the manual clock, so a test can look at a state before the parse or the save is delivered, then
// call settle to let it finish.
class MeetingDocumentPageTest : public ::testing::Test {
protected:
  void SetUp() override {
    pageApp();
    keychain.save("tok-1", KeychainManager::tokenKey);
    APIClient::Configuration c;
    c.baseURL = server.base();
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
    User user;
    user.id = 7;
    user.email = "ada@example.com";
    user.name = "Ada Lovelace";
    app.state->setUser(user);
    // Answers a save with the note named by the last part of the request's path, so a target
    // ending in "/21" gives note 21. The enhanced text is echoed from the request, so the model
    // gets back exactly what it sent. While down is set, each request fails with 503 instead.
    server.script([this](const RecordingServer::Recorded& r) {
      if (down)
        return RecordingServer::Reply{503, R"({"error":"unavailable"})"};
      Note saved = meetingNote(std::stoll(r.target.substr(r.target.rfind('/') + 1)));
      saved.enhancedText = nlohmann::json::parse(r.body).value("enhanced_text", "");
      saved.updatedAt = "2026-12-01T10:00:00Z";
      return RecordingServer::Reply{200, toJson(NoteResponse{"Note updated", saved}).dump()};
    });
    model = std::make_unique<MeetingDocumentModel>(MeetingDocumentModel::Dependencies{
        *client, *app.cache, *app.state, clock, pool, Binding<std::string>::to(editText),
        [this](const std::string& message) { alerts.push_back(message); }});
  }
  void TearDown() override {
    // The page works on a reference to the model, so it goes first. The client, the cache and the
    // pool used by the model are still alive at this point.
    page.reset();
    model.reset();
  }

  // Fills the state and the bound strings before the page is built on them, then shows the note.
  // With waitForParse false it returns without running the clock, leaving the page in its parsing
  // state. A second call builds the new page before the old one is destroyed, so pointers into the
  // earlier page must not be used afterwards.
  void open(const Note& note, bool waitForParse = true) {
    app.state->setNotes({note});
    editTitle = note.title;
    editText = note.enhancedText.value_or(note.transcript);
    page = std::make_unique<MeetingDocumentPage>(MeetingDocumentPage::Inputs{
        *model, *app.state, Binding<std::string>::to(editTitle), [this] { ++contentChanges; }});
    page->resize(900, 700);
    page->show();
    model->showNote(note);
    if (waitForParse)
      settle();
  }
  // Runs the parse, the saves and the page's redraws until nothing is left to wait for.
  void settle() {
    // The limit is measured in real time, because the manual clock stands still between calls.
    // After 20 seconds the loop simply ends, and the expectations that follow show what is
    // missing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
      clock.runPending();
      QApplication::processEvents();
      // Gives the worker threads and the server a moment to make progress between rounds.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while ((model->isParsing() || model->isSavingRename()) &&
             std::chrono::steady_clock::now() < deadline);
    // One more round after the flags clear, so that work queued by the last step also reaches the
    // page.
    clock.runPending();
    QApplication::processEvents();
  }
  MeetingSpeakerName* chipName(Side side) { return page->chips()->name(side); }
  void type(const QString& text) {
    auto* label = page->editingLabel();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->field()->isVisible());
    // Replaces the whole draft at once; no key events are sent, so Return and Escape go through
    // key instead.
    label->field()->setText(text);
  }
  void key(Qt::Key k) {
    // Looked up on each call, because the label being edited changes when a rename moves
    // elsewhere.
    auto* label = page->editingLabel();
    ASSERT_NE(label, nullptr);
    QTest::keyClick(label->field(), k);
    QApplication::processEvents();
  }
  // Gives the enhanced text of the latest request, or an empty string if none was sent, so a
  // missing save fails the caller's search instead of reading past an empty list.
  std::string sentText() {
    auto sent = server.requests();
    return sent.empty() ? std::string()
                        : nlohmann::json::parse(sent.back().body).value("enhanced_text", "");
  }

  // The order matters: the state takes the clock, and the keychain takes the secret store, so each
  // is declared after what it refers to.
  ManualClock clock;
  testing::TestAppState app{clock, "orv-meeting-page"};
  WorkerPool pool{2};
  RecordingServer server;
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.meeting-page"};
  std::unique_ptr<APIClient> client;
  std::unique_ptr<MeetingDocumentModel> model;
  std::unique_ptr<MeetingDocumentPage> page;
  std::string editText, editTitle;
  std::vector<std::string> alerts;
  int contentChanges = 0;
  // Atomic because the test sets it while the server's handler may be reading it on another
  // thread.
  std::atomic<bool> down{false};
};

TEST_F(MeetingDocumentPageTest, ProgressWhileParsingThenChipsAndRows) {
  // Nothing runs the clock between here and settle, so the parse cannot be delivered early and the
  // progress indicator is sure to be seen.
  open(meetingNote(5), false);
  EXPECT_EQ(page->titleField()->toPlainText(), "Standup");
  EXPECT_TRUE(page->tabs()->isVisible());
  EXPECT_TRUE(page->progressIndicator()->isVisible());
  // isVisibleTo leaves the page's own visibility out of the question, so this tests the chips'
  // hidden state itself.
  EXPECT_FALSE(page->chips()->isVisibleTo(page.get())) << "no chips before the parse";
  EXPECT_TRUE(page->builtRows().empty());
  settle();
  EXPECT_FALSE(page->progressIndicator()->isVisible());
  EXPECT_TRUE(page->chips()->isVisible());
  ASSERT_EQ(page->rowCount(), 3);
  EXPECT_EQ(page->builtRows().size(), 3u);
  EXPECT_GT(page->progressIndicator()->y(), page->tabs()->y());

  // The title edits the detail's title and tells it.
  page->titleField()->setPlainText("Standup notes");
  EXPECT_EQ(editTitle, "Standup notes");
  // Exactly one also shows that opening the note was not reported as an edit.
  EXPECT_EQ(contentChanges, 1);
}

TEST_F(MeetingDocumentPageTest, NamesFollowTheSignedInUser) {
  open(meetingNote(6));
  auto* you = chipName(Side::you);
  auto* them = chipName(Side::them);
  ASSERT_TRUE(you && them);
  EXPECT_EQ(you->shownText(), "Ada") << "the first word of the user's name";
  EXPECT_FALSE(you->isItalic());
  EXPECT_FALSE(page->chips()->namePrompt(Side::you)->isVisible());
  EXPECT_TRUE(page->chips()->youMark(Side::you)->isVisible());
  EXPECT_EQ(page->chips()->avatar(Side::you)->drawnInitials(), "A");
  EXPECT_EQ(them->shownText(), "Them");
  EXPECT_TRUE(them->isItalic());
  EXPECT_TRUE(page->chips()->namePrompt(Side::them)->isVisible());
  EXPECT_FALSE(page->chips()->youMark(Side::them)->isVisible());
  EXPECT_EQ(page->chips()->avatar(Side::them)->drawnInitials(), "") << "the person symbol";
  // Row 1 is the user's line; rows 0 and 2 belong to the other side.
  EXPECT_EQ(page->cleanRow(1)->name()->shownText(), "Ada");
  EXPECT_EQ(page->chips()->avatar(Side::you)->fill(), QColor("#A3E635"));
  EXPECT_EQ(page->chips()->avatar(Side::them)->fill(), QColor("#60A5FA"));

  // No settle is needed: the labels already on the page take the new text as soon as the state
  // changes, so the pointers fetched above stay good.
  app.state->setUser(std::nullopt);
  EXPECT_EQ(you->shownText(), "You");
  EXPECT_TRUE(you->isItalic());
  EXPECT_TRUE(page->chips()->namePrompt(Side::you)->isVisible());
  // The mark follows the side, not the name, so it stays when nobody is signed in.
  EXPECT_TRUE(page->chips()->youMark(Side::you)->isVisible());
}

TEST_F(MeetingDocumentPageTest, NoSpeakersNoChipRow) {
  Note note = meetingNote(7);
  note.transcript = "We talked about the budget.";
  note.enhancedText = "We talked about the budget.";
  open(note);
  // A parse that finds no speakers still yields a value, which sets it apart from a parse that has
  // not ended.
  ASSERT_TRUE(model->meetingParts());
  EXPECT_TRUE(model->meetingParts()->speakers.empty());
  EXPECT_FALSE(page->chips()->isVisibleTo(page.get()));
}

// Runs one rename per way of ending it. Each case opens a note with a new id, so no name carries
// over, while the server's request count runs on and is compared with its value at the start of
// the case.
TEST_F(MeetingDocumentPageTest, RenamingInPlace) {
  enum class End { returnKey, escape, focusAway, otherLabel };
  struct Case {
    const char* what;
    const char* typed;
    End end;
    bool sent;
  } cases[] = {
      {"Return commits, colon removed", "Ma:ren", End::returnKey, true},
      {"Escape after typing cancels", "Maren", End::escape, false},
      {"focus lost after typing commits", "Maren", End::focusAway, true},
      {"spaces only is a cancel", "   ", End::returnKey, false},
      {"a press on another label moves the rename there", "Maren", End::otherLabel, false},
  };
  int64_t id = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = server.count();
    open(meetingNote(++id));
    // Keyboard focus needs an active window. Without it neither the hasFocus check nor the case
    // that ends by losing focus would mean anything.
    page->activateWindow();
    QApplication::setActiveWindow(page.get());
    QTest::mouseClick(page->chips()->namePrompt(Side::them), Qt::LeftButton);
    // The key names the place being edited as well as the side: "chip-them" here, "clean-1" for a
    // row of the clean tab, "full-0" for one of the full tab.
    ASSERT_EQ(model->speakerEditKey(), "chip-them");
    auto* label = page->editingLabel();
    ASSERT_EQ(label, chipName(Side::them));
    EXPECT_TRUE(label->field()->hasFocus());
    EXPECT_EQ(label->field()->text(), "") << "an unnamed side starts blank";
    EXPECT_EQ(label->field()->placeholderText(), "Them");
    ASSERT_TRUE(label->tip());
    // Two, because the other side speaks at 00:01 and 00:05.
    EXPECT_EQ(label->tip()->plainText(), "Renames 2 lines by Them. Enter to save, Esc to cancel");
    EXPECT_FALSE(page->chips()->namePrompt(Side::them)->isVisible()) << "hidden while renaming";
    type(c.typed);
    switch (c.end) {
    case End::returnKey:
      key(Qt::Key_Return);
      break;
    case End::escape:
      key(Qt::Key_Escape);
      break;
    case End::focusAway: // a click on the title
      // Sent to the viewport, since that is the child of a QTextEdit that receives the mouse.
      QTest::mouseClick(page->titleField()->viewport(), Qt::LeftButton);
      break;
    case End::otherLabel:
      QTest::mouseClick(page->cleanRow(1)->name(), Qt::LeftButton);
      break;
    }
    QApplication::processEvents();
    // A press on another label leaves a rename open under the new key; each of the other endings
    // leaves none.
    EXPECT_EQ(model->speakerEditKey(),
              c.end == End::otherLabel ? std::optional<std::string>("clean-1") : std::nullopt);
    EXPECT_FALSE(label->field()->isVisible());
    EXPECT_FALSE(label->tip()->isVisible());
    settle();
    if (c.sent) {
      // Exactly one request, though hiding the field after Return also takes its focus away, and
      // losing focus is itself a way to commit.
      ASSERT_EQ(server.count(), before + 1);
      EXPECT_NE(sentText().find("[00:01] 👥 Maren: Hi."), std::string::npos) << sentText();
      EXPECT_EQ(chipName(Side::them)->shownText(), "Maren");
      EXPECT_EQ(page->cleanRow(0)->name()->shownText(), "Maren");
      EXPECT_FALSE(chipName(Side::them)->isItalic());
    } else {
      // Checked after settle, so a request sent late would be counted too.
      EXPECT_EQ(server.count(), before);
      EXPECT_EQ(chipName(Side::them)->shownText(), "Them");
    }
  }
}

TEST_F(MeetingDocumentPageTest, DraftsStartFromTheNameAndTipsCountLines) {
  // The sides take turns, so row 0 is Maren and row 1 is the user. The line meetingNote adds
  // belongs to the user, which keeps Maren's count at 12 on the full tab as well.
  std::string lines;
  for (int i = 0; i < 12; ++i)
    lines += "[00:" + std::to_string(10 + i) + "] 👥 Maren: Point " + std::to_string(i) +
             ".\n\n[00:" + std::to_string(30 + i) + "] 🙋 You: Noted.\n\n";
  open(meetingNote(40, lines));
  page->tabs()->tab(MeetingDocumentMode::full)->click();
  QApplication::processEvents();
  auto* row = page->fullRow(0);
  ASSERT_NE(row, nullptr);
  QTest::mouseClick(row->name(), Qt::LeftButton);
  ASSERT_EQ(model->speakerEditKey(), "full-0");
  auto* label = page->editingLabel();
  ASSERT_EQ(label, row->name());
  EXPECT_EQ(label->field()->text(), "Maren") << "a named side is corrected in place";
  EXPECT_EQ(label->tip()->plainText(), "Renames 12 lines by Maren. Enter to save, Esc to cancel");
  // As a child of the scrolled widget the tip moves with the rows.
  EXPECT_EQ(label->tip()->parentWidget(), page->scrollArea()->widget())
      << "the tip lies over the rows";
  // The tip's geometry includes room for its shadow, so that is added to find the visible edge.
  // With the field's top at 100, that edge lies at 132.
  EXPECT_EQ(label->tip()->geometry().top() + MeetingRenameTip::shadowRoom,
            label->field()->mapTo(page->scrollArea()->widget(), QPoint(0, 0)).y() + 32);

  // Renaming to the same name sends nothing; the user's own side starts blank while "You".
  key(Qt::Key_Return);
  // Waits before counting, so that a save under way would show up.
  settle();
  EXPECT_EQ(server.count(), 0u);
  app.state->setUser(std::nullopt);
  QTest::mouseClick(page->fullRow(1)->name(), Qt::LeftButton);
  EXPECT_EQ(page->editingLabel()->field()->text(), "");
  EXPECT_EQ(page->editingLabel()->field()->placeholderText(), "You");
  key(Qt::Key_Escape);

  // Another label's click moves the rename there; the avatar starts one too.
  page->tabs()->tab(MeetingDocumentMode::clean)->click();
  QApplication::processEvents();
  QTest::mouseClick(page->cleanRow(0)->avatar(), Qt::LeftButton);
  EXPECT_EQ(model->speakerEditKey(), "clean-0");
}

TEST_F(MeetingDocumentPageTest, TabsAndFullRows) {
  open(meetingNote(50));
  auto* tabs = page->tabs();
  // 95 seconds is a little over a minute and a half, shown as 2 whole minutes.
  EXPECT_EQ(tabs->fullLength(), "2 min");
  int changes = 0;
  // Connected after the note has settled, so only the clicks below are counted.
  model->changed.connect([&] { ++changes; });
  tabs->tab(MeetingDocumentMode::clean)->click();
  EXPECT_EQ(changes, 0) << "the tab shown changes nothing";
  tabs->tab(MeetingDocumentMode::full)->click();
  QApplication::processEvents();
  EXPECT_EQ(model->meetingMode(), MeetingDocumentMode::full);
  EXPECT_EQ(tabs->mode(), MeetingDocumentMode::full);
  // Three lines shared with the clean tab, the user's closing line, and the notice.
  ASSERT_EQ(page->rowCount(), 5);
  EXPECT_EQ(page->cleanRow(0), nullptr);

  auto* spoken = page->fullRow(0);
  EXPECT_EQ(spoken->timestamp()->text(), "00:01");
  EXPECT_TRUE(spoken->dot()->isVisible());
  EXPECT_EQ(spoken->name()->shownText(), "Them");
  EXPECT_FALSE(spoken->text()->font().italic());
  auto* notice = page->fullRow(4); // "Recording paused": no speaker, no timestamp
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->text()->text().contains("Recording paused"));
  EXPECT_TRUE(notice->text()->font().italic());
  EXPECT_FALSE(notice->dot()->isVisible());
  EXPECT_FALSE(notice->name()->isVisible());
  EXPECT_TRUE(notice->timestamp()->isVisible());
  // An empty label would shrink to nothing; the minimum width keeps the texts of all rows in line.
  EXPECT_GE(notice->timestamp()->width(), 42);
  EXPECT_EQ(notice->timestamp()->text(), "");
  // QRect::right() is the last pixel inside, so 1 is added to reach the edge, then the gap of 10.
  // A timestamp at 0 with width 42 has right() 41 and puts the text at 52.
  EXPECT_EQ(notice->text()->x(), notice->timestamp()->geometry().right() + 1 + 10)
      << "the column is kept";

  Note unknownLength = meetingNote(51);
  unknownLength.durationSeconds.reset();
  // This replaces the page, so the tabs are fetched from the new one instead of through the
  // earlier pointer.
  open(unknownLength);
  EXPECT_EQ(page->tabs()->fullLength(), std::nullopt);
  EXPECT_EQ(model->meetingMode(), MeetingDocumentMode::clean) << "another note opens clean";
}

TEST_F(MeetingDocumentPageTest, AFailedSaveRevertsTheNameAndAlerts) {
  open(meetingNote(60));
  // Set only now, so the note opens normally and just the save fails.
  down = true;
  QTest::mouseClick(page->chips()->namePrompt(Side::them), Qt::LeftButton);
  type("Maren");
  key(Qt::Key_Return);
  // Read before settle: the new name is on the page while the request is still under way.
  EXPECT_EQ(chipName(Side::them)->shownText(), "Maren") << "shown at once";
  EXPECT_EQ(page->cleanRow(2)->name()->shownText(), "Maren");
  settle();
  // One request means that the failed save was not tried again.
  EXPECT_EQ(server.count(), 1u);
  EXPECT_EQ(chipName(Side::them)->shownText(), "Them");
  EXPECT_EQ(page->cleanRow(2)->name()->shownText(), "Them");
  // Comparing the whole list shows that the user is told once and about nothing else.
  EXPECT_EQ(alerts, std::vector<std::string>{MeetingDocumentModel::renameFailedMessage});
}

TEST_F(MeetingDocumentPageTest, ALongMeetingBuildsOnlyTheRowsInView) {
  std::string lines;
  for (int i = 0; i < 1500; ++i)
    lines += "[" + std::to_string(i / 60) + ":" + std::to_string(10 + i % 50) + "] " +
             (i % 2 ? "🙋 You: " : "👥 Them: ") + "Line " + std::to_string(i) +
             " of a long meeting about the plans for next quarter" +
             (i % 7 ? std::string(".")
                    : ", with a longer thought that goes on past the width of "
                      "the column, so that it wraps onto a second line.") +
             "\n\n";
  open(meetingNote(70, lines));
  ASSERT_EQ(page->rowCount(), 1500);
  const auto built = page->builtRows().size();
  // The bounds are wide because the number depends on the font. Fewer than 150 of 1500 is enough
  // to show that rows are not all built.
  EXPECT_GT(built, 3u);
  EXPECT_LT(built, 150u);
  auto* bar = page->scrollArea()->verticalScrollBar();
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  bar->setValue(bar->maximum()); // the estimates below were replaced by measured heights
  QApplication::processEvents();
  EXPECT_NE(page->cleanRow(1499), nullptr);
  // Rows far from the visible part are given up again, so a pointer to a row must not be kept
  // across scrolling.
  EXPECT_EQ(page->cleanRow(0), nullptr);
  // The tabs lie inside the scrolled content, so staying in place on screen means moving down by
  // the scroll bar's value.
  EXPECT_EQ(page->tabs()->y(), bar->value()) << "the tabs stay pinned at the top";
  const auto folder = orv::testing::pictureFolder("screenshots");
  EXPECT_TRUE(page->grab().toImage().save(
      QString::fromStdString((folder / "meeting-document-long-end.png").string())));
}

TEST_F(MeetingDocumentPageTest, DrawsBothTabsToPictures) {
  open(meetingNote(80));
  const auto folder = orv::testing::pictureFolder("screenshots");
  for (auto mode : allMeetingDocumentModes) {
    model->setMeetingMode(mode);
    QApplication::processEvents();
    QImage shot = page->grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(
        (folder / ("meeting-document-" + std::string(rawValue(mode)) + ".png")).string())));
  }
  model->setMeetingMode(MeetingDocumentMode::clean);
  // Set on the model without a click; the page opens the field because it follows the model's key.
  model->setSpeakerEditKey("chip-them");
  QApplication::processEvents();
  EXPECT_TRUE(page->grab().toImage().save(
      QString::fromStdString((folder / "meeting-document-renaming.png").string())));
  // Moves the open rename straight from the chip to a row, which is only there because the clean
  // tab was chosen above.
  model->setSpeakerEditKey("clean-0");
  QApplication::processEvents();
  EXPECT_TRUE(page->grab().toImage().save(
      QString::fromStdString((folder / "meeting-document-renaming-row.png").string())));
}

} // namespace
} // namespace orv
