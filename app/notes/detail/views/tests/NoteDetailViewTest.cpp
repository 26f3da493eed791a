// The note screen offscreen, over its model against a recording HTTP server on 127.0.0.1,
// with a manual clock as the main executor.
#include "app/notes/detail/views/NoteDetailView.h"

#include "app/agents/MeetingProjectReviewActionKey.h"
#include "app/backend/NotesService.h"
#include "app/backend/tests/APIClientSupport.h"
#include "app/design/views/DesktopAppearance.h"
#include "app/dictation/corrections/HunspellSpellChecker.h"
#include "app/dictation/take/views/NoteSourceAppIcon.h"
#include "app/meetings/actions/ActionsService.h"
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/meetings/followups/views/MeetingActionScreen.h"
#include "app/meetings/followups/views/MeetingActionToolbarRow.h"
#include "app/notes/NotesCacheManager.h"
#include "app/notes/SecretStoreCacheKey.h"
#include "app/notes/detail/NoteExportFolder.h"
#include "app/notes/detail/NoteLeaveSaves.h"
#include "app/notes/detail/views/AppPalette.h"
#include "app/notes/detail/views/NoteSharePicker.h"
#include "app/notes/detail/views/NoteSourceMark.h"
#include "app/notes/detail/views/NoteToolbarIconButton.h"
#include "app/notes/detail/views/NoteWordingPanel.h"
#include "app/notes/detail/views/tests/DetailTestApp.h"
#include "app/notes/views/MeetingDocumentPage.h"
#include "app/notes/views/MeetingDocumentTabs.h"
#include "app/notes/views/MeetingPeopleChips.h"
#include "app/notes/views/MeetingRenameTip.h"
#include "app/notes/views/MeetingSpeakerName.h"
#include "app/testkit/TestAppState.h"
#include "app/testkit/WidgetScreenshot.h"
#include "base/ManualClock.h"
#include "base/SettingsStore.h"
#include "platform/paste/ScriptedPasteboard.h"
#include "server/tests/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <fstream>
#include <thread>

namespace orv {
namespace {

using test::RecordingServer;
using Json = nlohmann::json;

QApplication& viewApp() {
  return test::detailTestApp();
}

// The tests rely on these values: 75 seconds reads "1:15", the four words of the enhanced text
// read "4 words", and 14:07 on 5 March 2026 reads "Thu 5 Mar, 2:07 pm". The transcript differs
// from the enhanced text in its capital and full stop, so a test can tell which of the two is
// shown.
Note plainNote() {
  Note n;
  n.id = 7;
  n.userId = 5;
  n.title = "Groceries";
  n.transcript = "buy milk and eggs";
  n.enhancedText = "Buy milk and eggs.";
  n.createdAt = "2026-03-05T14:07:00Z";
  n.durationSeconds = 75;
  n.sourceApp = "Notes";
  return n;
}

// The plain note turned into a meeting. Its own id lets the server script tell its saves apart,
// and without enhanced text the page starts from the raw transcript, whose two paragraphs become
// two rows.
Note meetingNote() {
  Note n = plainNote();
  n.id = 9;
  n.title = "Standup";
  n.workflowType = "meeting";
  n.transcript = "[00:01] 🙋 You: We ship Friday.\n\n[00:05] 👥 Them: Friday works.";
  n.enhancedText.reset();
  return n;
}

// The backend's answer to a save of the meeting note: the note with what was sent.
RecordingServer::Reply meetingSaved(const Json& body) {
  // Starts from a fresh note each time, so nothing of an earlier save is carried into the next
  // answer. A title that was not sent falls back to "Standup".
  const Note n = meetingNote();
  Json note = {{"id", n.id},
               {"user_id", n.userId},
               {"title", body.value("title", n.title)},
               {"transcript", n.transcript},
               {"workflow_type", "meeting"},
               {"created_at", n.createdAt},
               {"updated_at", "2026-03-05T15:00:00Z"}};
  // The key is added only when it was sent: a save of the title alone is answered with a note that
  // has no enhanced text.
  if (body.contains("enhanced_text"))
    note["enhanced_text"] = body["enhanced_text"];
  return {200, Json{{"message", "ok"}, {"note", note}}.dump()};
}

// The application's dark appearance, set as the running application sets it, for one test;
// light again afterwards for the other tests.
struct DarkUntilTheEnd {
  DarkUntilTheEnd() { appearance.apply(ThemePreference::dark); }
  // A destructor also runs when a failed ASSERT leaves the test early, so the dark palette cannot
  // leak into the tests after it.
  ~DarkUntilTheEnd() { appearance.apply(ThemePreference::light); }
  DesktopAppearance appearance;
};

// Holds all that the model and view refer to. SetUp builds the client and the services over the
// recording server, open() puts a note on screen, and the tests then alternate between moving the
// clock and pumping until an answer has arrived. The callbacks only record what they were given.
class NoteDetailViewTest : public test::BackendTest {
protected:
  void SetUp() override {
    // Qt needs the application object before the first widget is made.
    viewApp();
    BackendTest::SetUp();
    client = std::make_unique<APIClient>(APIClient::Configuration{server.base(), {}, {}}, keychain,
                                         pool, clock);
    notes = std::make_unique<NotesService>(*client);
    actions = std::make_unique<ActionsService>(*client);
    leaveSaves = std::make_unique<NoteLeaveSaves>(NoteLeaveSaves::Dependencies{
        *client, cache, clock, [](const Note&) {}, [](const std::string&) {}});
    // The rules are tried from top to bottom. A set nextReply overrides every request, whatever
    // its method or address; it is not used up by one answer and stays until a test clears it. The
    // lock is needed because the test changes nextReply while the server may be answering.
    server.script([this](const RecordingServer::Recorded& r) -> RecordingServer::Reply {
      std::lock_guard lock(replyMutex);
      if (nextReply)
        return *nextReply;
      // Only the meeting note has id 9, so this answer echoes what was sent, while saves of the
      // plain note get the fixed answer at the end.
      if (r.method == "PUT" && r.target.ends_with("/api/notes/9"))
        return meetingSaved(Json::parse(r.body));
      if (r.target.find("/api/actions") != std::string::npos)
        return {200, Json{{"actions", actionItems}}.dump()};
      if (r.method == "DELETE")
        return {200, R"({"message":"deleted"})"};
      // A fixed note with id 7, enough to end a save with success. Its title and text are not
      // those that were sent, so a test of the saved content cannot rest on it.
      return {200, R"({"message":"ok","note":{"id":7,"user_id":5,"title":"t","transcript":"x",)"
                   R"("created_at":"2026-03-05T14:07:00Z"}})"};
    });
    // A Hunspell dictionary made of two files: the first names the encoding, the second gives the
    // number of words and then the words. With "the", "we" and "ship" alone, the result does not
    // depend on the dictionaries installed on the machine.
    std::ofstream(folder.path() / "tiny.aff") << "SET UTF-8\n";
    std::ofstream(folder.path() / "tiny.dic") << "3\nthe\nwe\nship\n";
    checker = std::make_unique<HunspellSpellChecker>(folder.path() / "tiny.aff",
                                                     folder.path() / "tiny.dic", "en_TEST");
  }
  void TearDown() override {
    // The server is released first, then the view goes together with its model, and events still
    // queued are run while leaveSaves and the client exist. The model holds references to both, so
    // they must be destroyed after it.
    server.release();
    view.reset();
    QApplication::processEvents();
    leaveSaves.reset();
    client.reset();
    BackendTest::TearDown();
  }

  // Shows a note as the application would and lets its timed initial load pass. It can be called
  // several times in one test: the earlier view and its model are gone before the new model is
  // built on the same services, but the recorded values and the tabs are kept.
  void open(Note note) {
    view.reset();
    auto model = std::make_unique<NoteDetailModel>(
        note, [this] { ++backs; },
        NoteDetailModel::Dependencies{
            *client, *notes, *actions, cache, *app.state, defaults, tabs, *leaveSaves, clock, pool,
            &pasteboard, [this] { return checker.get(); },
            [this](const Note& n) { replaced.push_back(n); },
            [this](int64_t id) { removed.push_back(id); }, [this] { ++connectedApps; }});
    NoteDetailView::Environment env;
    // Stands in for the real sheet: it records its arguments in the order title, transcript, text
    // and returns a bare widget, which belongs to the parent.
    env.presentAgentHandoff = [this](const std::string& title, const std::string& transcript,
                                     const std::string& text, QWidget* parent) -> QWidget* {
      handoff = {title, transcript, text};
      return new QWidget(parent);
    };
    // Keeps the dismiss callback, so that a test can close the sheet the way the real one would
    // report it.
    env.presentCalendarSheet = [this](const std::vector<ExtractedCalendarEvent>& events,
                                      std::function<void()> onDismiss,
                                      QWidget* parent) -> QWidget* {
      calendarEvents = events;
      calendarDismiss = std::move(onDismiss);
      return new QWidget(parent);
    };
    env.exportFolder = &exportFolder;
    view = std::make_unique<NoteDetailView>(std::move(model), tabs, env);
    view->resize(1000, 760);
    view->show();
    // Lets the show event and its follow-ups run before time moves. The second call, after the
    // clock, brings the results of the load to the widgets.
    QApplication::processEvents();
    clock.advanceSeconds(NoteDetailModel::initialLoadTime);
    QApplication::processEvents();
  }
  // For results that need real time, such as a server's answer. It gives up after 2000 rounds of 5
  // ms, ten seconds or a little more, and returns false, so callers wrap it in an assertion. It
  // does not advance the clock; delays need advanceSeconds as well.
  bool pumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000; ++i) {
      clock.runPending();
      QApplication::processEvents();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Replaces the whole body in one change and lets the view react, so that the save button is up
  // to date when this returns.
  void typeBody(const QString& text) {
    view->bodyEditor()->setPlainText(text);
    QApplication::processEvents();
  }

  // Members are built from top to bottom and destroyed in reverse. The clock comes before the
  // state that uses it, and the folder before the cache, settings and export folder that lie in
  // it.
  ManualClock clock;
  testing::TestAppState app{clock, "orv-note-detail-view"};
  test::TempFolder folder;
  NoteExportFolder exportFolder{folder.path()};
  SecretStoreCacheKey cacheKey{store, "com.orvindle.test.cache", "notesCacheEncryptionKey"};
  NotesCacheManager cache{folder.path() / "cache", cacheKey};
  SettingsStore defaults{folder.path() / "settings.json"};
  // These pointers are filled in SetUp, since they need the client, and the client needs the
  // address of the running server.
  std::unique_ptr<NotesService> notes;
  std::unique_ptr<ActionsService> actions;
  std::unique_ptr<NoteLeaveSaves> leaveSaves;
  FollowUpTabsModel tabs{[](const MeetingAction&) { return MeetingActionRunner::Draft{}; }};
  ScriptedPasteboard pasteboard;
  std::unique_ptr<HunspellSpellChecker> checker;
  std::unique_ptr<NoteDetailView> view;
  std::vector<Note> replaced;
  std::vector<int64_t> removed;
  int backs = 0, connectedApps = 0;
  std::vector<std::string> handoff;
  std::vector<ExtractedCalendarEvent> calendarEvents;
  std::function<void()> calendarDismiss;
  std::mutex replyMutex;
  // Guarded by replyMutex. Empty means that the script's normal rules apply.
  std::optional<RecordingServer::Reply> nextReply;
  // Starts as an array because a default Json is null: without follow-ups the answer must hold an
  // empty list.
  Json actionItems = Json::array();
};

// Checks the freshly opened editor first, then that a look at the original does not lose an edit
// that has not been saved.
TEST_F(NoteDetailViewTest, TheEditorPageShowsTheNoteAndItsFacts) {
  open(plainNote());
  EXPECT_EQ(view->currentPage(), view->editorPage());
  EXPECT_EQ(view->titleField()->text(), "Groceries");
  EXPECT_EQ(view->bodyEditor()->toPlainText(), "Buy milk and eggs.");
  const QString meta = view->metadataRow()->text();
  EXPECT_TRUE(meta.startsWith("Notes")) << meta.toStdString();
  EXPECT_TRUE(meta.contains("1:15")) << meta.toStdString();
  EXPECT_TRUE(meta.endsWith("4 words")) << meta.toStdString();
  EXPECT_TRUE(view->versionToggle()->isVisible());
  EXPECT_FALSE(view->saveButton()->isVisible()); // opening changes nothing
  EXPECT_TRUE(testing::rendersSomething(*view, "note-detail-editor"));

  // "Original" shows the stored transcript read-only; "Enhanced" brings the edit back.
  typeBody("Buy oat milk.");
  // The body has just been changed to "Buy oat milk.", so the label has to show the stored
  // transcript and neither the edit nor the earlier enhanced text.
  view->originalSegment()->click();
  EXPECT_FALSE(view->bodyEditor()->isVisible());
  EXPECT_TRUE(view->originalText()->isVisible());
  EXPECT_EQ(view->originalText()->text(), "buy milk and eggs");
  view->enhancedSegment()->click();
  EXPECT_EQ(view->bodyEditor()->toPlainText(), "Buy oat milk.");
}

// The row names a source only if its name has something left after trimming: " Firefox \n" is
// shown as "Firefox", while "  \n\t" counts as no name. A bundle id alone is not enough.
TEST_F(NoteDetailViewTest, TheMetadataRowStartsWithTheSourceOnlyWhenItHasAName) {
  struct Case {
    std::optional<std::string> sourceApp, bundleId;
    const char* startsWith; // nullptr: no source shown
  } cases[] = {
      {"Notes", std::nullopt, "Notes   \u00B7   "},
      {" Firefox \n", "org.mozilla.firefox", "Firefox   \u00B7   "},
      {std::nullopt, "org.gnome.Terminal", nullptr}, // a bundle id alone
      {"  \n\t", std::nullopt, nullptr},             // a name of white space
      {std::nullopt, std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sourceApp.value_or("(none)") + " / " + c.bundleId.value_or("(none)"));
    // Both source fields are overwritten in every case, empty ones too, since the plain note comes
    // with the source "Notes".
    Note note = plainNote();
    note.sourceApp = c.sourceApp;
    note.sourceBundleId = c.bundleId;
    open(note);
    const QString meta = view->metadataRow()->text();
    EXPECT_FALSE(meta.contains("Source unavailable")) << meta.toStdString();
    EXPECT_EQ(view->sourceMark()->isVisible(), c.startsWith != nullptr);
    if (!c.startsWith) {
      // Without a source the row begins with the date, with no separator left over in front of it.
      EXPECT_TRUE(meta.startsWith("Thu 5 Mar")) << meta.toStdString();
      continue;
    }
    EXPECT_TRUE(meta.startsWith(QString::fromUtf8(c.startsWith))) << meta.toStdString();
    // The icon sits before the name, 14 pt, and shows something: the app's icon or "mic".
    auto* mark = view->sourceMark();
    EXPECT_EQ(mark->size(), QSize(14, 14));
    EXPECT_LT(mark->geometry().right(), view->metadataRow()->geometry().left());
    // Works out the icon from the mark's own note, at the same size and with the same fallback.
    // The symbol is compared only without a bundle id; with one, an icon may be found for the
    // application.
    const NoteSourceAppIcon icon{mark->note(), 14, std::string("mic")};
    if (!c.bundleId) // no kind of source known: the microphone stands in for an icon
      EXPECT_EQ(icon.icon().fallbackSymbol, "mic");
    // Looks for one pixel that is not fully transparent. Both loops stop at the first, and an
    // empty mark leaves painted false.
    const QImage drawn = mark->grab().toImage();
    bool painted = false;
    for (int y = 0; y < drawn.height() && !painted; ++y)
      for (int x = 0; x < drawn.width() && !painted; ++x)
        painted = qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_TRUE(painted);
  }
}

// The note opens in the dark theme, so light comes first in the list: each of the two steps is
// then a real change on a view that is already shown.
TEST_F(NoteDetailViewTest, AnOpenNoteTakesTheColoursOfALiveThemeSwitch) {
  DarkUntilTheEnd dark;
  DesktopAppearance& appearance = dark.appearance;
  open(plainNote());
  for (const auto& [theme, dark] :
       {std::pair{ThemePreference::light, false}, std::pair{ThemePreference::dark, true}}) {
    appearance.apply(theme);
    QApplication::processEvents();
    // The expected colour is resolved from the palette for the theme just applied. In this loop
    // "dark" is the flag of the pair and hides the struct of the same name.
    const QRgb text = AppPalette::textPrimary.resolved(dark).rgb();
    EXPECT_EQ(view->titleField()->palette().color(QPalette::Text).rgb(), text) << dark;
    EXPECT_EQ(view->bodyEditor()->palette().color(QPalette::Text).rgb(), text) << dark;
  }
}

// Follows one edit through its states: save button, "saving", "saved" and nothing, and then a save
// that fails and leaves the button up.
TEST_F(NoteDetailViewTest, TheIndicatorFollowsTheSaves) {
  open(plainNote());
  typeBody("Buy oat milk.");
  EXPECT_TRUE(view->saveButton()->isVisible());
  // Enough for the autosave to start. The clock is not run again before the checks, so the answer
  // has not been taken in and the saving label can be seen.
  clock.advanceSeconds(2);
  QApplication::processEvents();
  EXPECT_TRUE(view->savingLabel()->isVisible());
  EXPECT_FALSE(view->saveButton()->isVisible());
  ASSERT_TRUE(pumpUntil([&] { return view->savedLabel()->isVisible(); }));
  // The saved label is taken away by a timer on the clock, so it stays until the test moves time.
  clock.advanceSeconds(2);
  QApplication::processEvents();
  EXPECT_FALSE(view->savedLabel()->isVisible());
  EXPECT_FALSE(view->saveButton()->isVisible());

  {
    // The lock is held only for this block. It must be free again before the click, since the
    // script needs it to answer the save.
    std::lock_guard lock(replyMutex);
    nextReply = RecordingServer::Reply{500, "{}"};
  }
  typeBody("Buy oat milk and bread.");
  // Saves at once without the autosave delay, so the clock need not be advanced here.
  view->saveButton()->click();
  ASSERT_TRUE(pumpUntil([&] { return view->errorAlert() != nullptr; }));
  EXPECT_EQ(view->errorAlert()->message().toStdString(), NoteDetailModel::saveFailedText);
  EXPECT_EQ(view->errorAlert()->windowTitle(), "Something went wrong");
  // Closing the alert has to clear the flag in the model too. The text was not saved, so the save
  // button has to come back.
  view->errorAlert()->buttons().front()->click();
  QApplication::processEvents();
  EXPECT_FALSE(view->model().showErrorAlert());
  EXPECT_TRUE(view->saveButton()->isVisible());
}

TEST_F(NoteDetailViewTest, CopyConfirmsAndDeleteAsksFirst) {
  open(plainNote());
  view->copyButton()->click();
  EXPECT_EQ(pasteboard.current, "Buy milk and eggs.");
  EXPECT_EQ(view->copyButton()->label(), "Copied");
  // The label returns to "Copy" by a timer on the clock.
  clock.advanceSeconds(1.5);
  QApplication::processEvents();
  EXPECT_EQ(view->copyButton()->label(), "Copy");

  view->deleteButton()->click();
  QApplication::processEvents();
  ASSERT_TRUE(view->deleteAlert());
  EXPECT_EQ(view->deleteAlert()->message(),
            "Are you sure you want to delete this note? This cannot be undone.");
  // Looks the alert up at each call, so the same helper serves the second alert after the first
  // was cancelled. An unknown text gives null.
  auto button = [&](const QString& text) -> QAbstractButton* {
    for (auto* b : view->deleteAlert()->buttons())
      if (b->text() == text)
        return b;
    return nullptr;
  };
  ASSERT_TRUE(button("Cancel"));
  button("Cancel")->click();
  QApplication::processEvents();
  EXPECT_FALSE(view->model().showDeleteAlert());
  // Cancelling sends nothing, and neither does opening a plain note. The single request counted at
  // the end is therefore the deletion.
  EXPECT_EQ(server.count(), 0u);

  view->deleteButton()->click();
  QApplication::processEvents();
  ASSERT_TRUE(view->deleteAlert());
  button("Delete")->click();
  // The way back is taken once the server has answered; by then the removed id must have been
  // reported, so that the list drops the note.
  ASSERT_TRUE(pumpUntil([&] { return backs == 1; }));
  EXPECT_EQ(removed, std::vector<int64_t>{7});
  ASSERT_EQ(server.count(), 1u);
  EXPECT_EQ(server.requests()[0].method, "DELETE");
}

TEST_F(NoteDetailViewTest, ShareWritesThePDFAndOpensTheMenuBesideTheButton) {
  std::vector<std::vector<std::string>> started;
  // Replaces the start of programs, so that no mail program opens during the test. Returning true
  // reports a successful start.
  NoteSharePicker::setLauncher([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  open(plainNote());
  view->titleField()->setText("Plan 1/2: draft");
  // setText does not emit textEdited, which Qt keeps for typing by the user. The test emits it, so
  // that the model takes the title as an edit.
  emit view->titleField()->textEdited(view->titleField()->text());
  view->shareButton()->click();
  ASSERT_TRUE(pumpUntil([] { return NoteSharePicker::lastShown() != nullptr; }));
  auto* menu = NoteSharePicker::lastShown();
  // A slash would start a new folder in the path. Here both "/" and ":" become "-", so "Plan 1/2:
  // draft" gives "Plan 1-2- draft.pdf".
  EXPECT_EQ(menu->file().filename(), "Plan 1-2- draft.pdf");
  EXPECT_TRUE(std::filesystem::exists(menu->file()));
  EXPECT_EQ(menu->file().parent_path(), exportFolder.folder());
  EXPECT_EQ(menu->actions()[0]->text().toStdString(), "Saved as " + menu->file().string());
  // Entries are found by position: 0 names the saved file, 2 sends it by e-mail, and 3 shows its
  // folder in the next test.
  menu->actions()[2]->trigger();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0][0], "xdg-email");
  menu->close();
  // The launcher is static and its lambda refers to the local list, so it must be taken out before
  // the test returns.
  NoteSharePicker::setLauncher({});
}

// Show in Folder on a desktop where neither the file manager nor xdg-open can show it (xdg-open:
// "no method available"): an alert says so and names the folder.
TEST_F(NoteDetailViewTest, ShowInFolderWithoutAFileManagerSaysWhereTheFileIs) {
  std::vector<std::string> ran;
  // Reports failure at once through done(false), which leads to the alert without asking the
  // desktop.
  NoteSharePicker::setFolderRunner(
      [&](const std::vector<std::string>& argv, std::function<void(bool)> done) {
        ran = argv;
        done(false);
      });
  open(plainNote());
  view->shareButton()->click();
  ASSERT_TRUE(pumpUntil([] { return NoteSharePicker::lastShown() != nullptr; }));
  auto* menu = NoteSharePicker::lastShown();
  // A copy of the path, because the menu is closed before the path is compared with the alert's
  // text.
  const auto file = menu->file();
  menu->actions()[3]->trigger();
  menu->close();
  DesignAlert* alert = nullptr;
  // The alert belongs to the window and has no accessor here, so it is searched for among the
  // window's children by its title, and only a visible one counts.
  ASSERT_TRUE(pumpUntil([&] {
    for (auto* a : view->window()->findChildren<DesignAlert*>())
      if (a->isVisible() && a->title() == "The folder could not be shown")
        alert = a;
    return alert != nullptr;
  }));
  // Taken out before the checks, since the runner writes to a local of this test.
  NoteSharePicker::setFolderRunner({});
  EXPECT_EQ(ran.front(), "xdg-open");
  EXPECT_EQ(alert->message().toStdString(),
            "No file manager answered on this desktop. The PDF is saved as " + file.string() +
                ", in the folder " + file.parent_path().string() + ".");
  alert->reject();
}

// The Share menu as assistive technologies read it: the Share button by name from the
// application down, the open menu under the button and its entries by name; an entry's press
// starts its program and closes the menu. The facts under the title read as one element.
TEST_F(NoteDetailViewTest, ShareMenuAndTheFactsRowInTheAccessibilityTree) {
  std::vector<std::vector<std::string>> started;
  NoteSharePicker::setLauncher([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  open(plainNote());
  QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qApp);
  // A depth-first search that returns the first match or null. It is a std::function because the
  // lambda calls itself by name. An invisible element ends its branch, so only what a screen
  // reader could reach is found.
  std::function<QAccessibleInterface*(QAccessibleInterface*,
                                      const std::function<bool(QAccessibleInterface*)>&)>
      find = [&](QAccessibleInterface* at, const auto& match) -> QAccessibleInterface* {
    if (!at || at->state().invisible)
      return nullptr;
    if (match(at))
      return at;
    for (int i = 0; i < at->childCount(); ++i)
      if (auto* found = find(at->child(i), match))
        return found;
    return nullptr;
  };
  auto named = [&](QAccessibleInterface* from, const QString& name) {
    return find(from,
                [&](QAccessibleInterface* at) { return at->text(QAccessible::Name) == name; });
  };

  // Joined with commas, while the row on screen uses middle dots. It has no children, so it is
  // read in one go and not piece by piece.
  auto* facts = named(root, "Notes, Thu 5 Mar, 2:07 pm, 1:15, 4 words");
  ASSERT_NE(facts, nullptr);
  EXPECT_EQ(facts->role(), QAccessible::StaticText);
  EXPECT_EQ(facts->childCount(), 0);
  EXPECT_EQ(find(root,
                 [](QAccessibleInterface* at) {
                   return at->text(QAccessible::Name).contains(QChar(0x00B7));
                 }),
            nullptr)
      << "no separator is read";

  auto* share = named(root, "Share");
  ASSERT_NE(share, nullptr);
  // Presses the button through the accessibility interface and not by mouse, so this also proves
  // that the action is offered there.
  share->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(pumpUntil(
      [] { return NoteSharePicker::lastShown() && NoteSharePicker::lastShown()->isVisible(); }));
  // A QPointer becomes null when its object is deleted. The menu may be hidden or gone after an
  // entry was pressed, and the wait further down accepts both.
  QPointer<NoteSharePicker> menu = NoteSharePicker::lastShown();
  // Searched from the application down, not asked of the menu itself: this shows that the open
  // menu can be reached in the tree.
  auto* listed = find(root, [&](QAccessibleInterface* at) {
    return at->object() == menu && at->role() == QAccessible::PopupMenu;
  });
  ASSERT_NE(listed, nullptr) << "the open menu is in the tree";
  EXPECT_EQ(listed->text(QAccessible::Name), "Share");
  for (const QString entry : {"Open", "Send by E-mail", "Show in Folder"})
    EXPECT_NE(named(listed, entry), nullptr) << entry.toStdString();
  named(listed, "Open")->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0][0], "xdg-open");
  EXPECT_TRUE(pumpUntil([&] { return !menu || !menu->isVisible(); }));
  NoteSharePicker::setLauncher({});
}

// The command must carry what is on screen, not what was last saved: the title and body come from
// the edit, the transcript from the stored note.
TEST_F(NoteDetailViewTest, TheMenuCommandOpensTheHandoffWithTheUnsavedEdit) {
  open(plainNote());
  auto action = MeetingProjectReviewActionKey::meetingProjectReviewAction();
  ASSERT_TRUE(action); // published while the screen is shown
  typeBody("Unsaved body");
  view->titleField()->setText("Unsaved title");
  emit view->titleField()->textEdited(view->titleField()->text());
  action();
  QApplication::processEvents();
  ASSERT_TRUE(view->agentHandoffSheet());
  EXPECT_EQ(handoff,
            (std::vector<std::string>{"Unsaved title", "buy milk and eggs", "Unsaved body"}));
  // The tabs share the title, so the unsaved one has to reach them as well.
  EXPECT_EQ(tabs.noteTitle.get(), "Unsaved title");
  // Deleting the sheet stands for closing it. The model's flag has to fall with it, or the sheet
  // could not be asked for again.
  delete view->agentHandoffSheet();
  EXPECT_FALSE(view->model().showAgentHandoff());
  // Hiding the screen withdraws the command, so the menu cannot act on a note that is no longer
  // shown.
  view->hide();
  EXPECT_FALSE(MeetingProjectReviewActionKey::meetingProjectReviewAction());
}

TEST_F(NoteDetailViewTest, DetectedEventsShowInTheCalendarSheetUntilDismissed) {
  open(plainNote());
  ExtractedCalendarEvent event;
  event.title = "Dentist";
  view->model().showCalendarEvents({event});
  QApplication::processEvents();
  ASSERT_TRUE(view->calendarSheet());
  ASSERT_EQ(calendarEvents.size(), 1u);
  EXPECT_EQ(calendarEvents[0].title, "Dentist");
  view->model().showCalendarEvents({event}); // shown once
  ASSERT_TRUE(calendarDismiss);
  // Calls what the real sheet would call on closing; the model then has to drop its flag.
  calendarDismiss();
  QApplication::processEvents();
  EXPECT_FALSE(view->model().showCalendarSheet());
}

TEST_F(NoteDetailViewTest, AFollowUpTabTakesThePageUntilEscape) {
  // Set before open(), because the opened meeting note asks the server for its follow-ups. The
  // note_id is the 9 of the meeting note.
  actionItems = Json::array({{{"id", 1}, {"note_id", 9}, {"title", "Email Ann"}, {"quote", "q"}}});
  open(meetingNote());
  EXPECT_EQ(view->currentPage(), view->meetingPage());
  EXPECT_FALSE(view->versionToggle()->isVisible()); // meeting notes have no toggle
  ASSERT_TRUE(pumpUntil([&] { return view->followUpsRow()->chips().size() == 1; }));
  view->followUpsRow()->chips()[0]->click();
  QApplication::processEvents();
  ASSERT_TRUE(view->followUpScreen());
  // The follow-up takes the first place in the layout of the page that is now current, in place of
  // the meeting page.
  EXPECT_EQ(view->currentPage()->layout()->itemAt(0)->widget(), view->followUpScreen());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent straight to the follow-up screen, so the test does not depend on which widget has the
  // focus offscreen.
  QApplication::sendEvent(view->followUpScreen(), &escape);
  QApplication::processEvents();
  EXPECT_EQ(view->currentPage(), view->meetingPage());
  // Escape leaves the page but does not close the tab: it stays in the list and can be opened
  // again.
  EXPECT_EQ(tabs.tabs.get().size(), 1u);
  EXPECT_TRUE(testing::rendersSomething(*view, "note-detail-meeting"));
}

TEST_F(NoteDetailViewTest, TheWordingPanelListsAtMostTwelveAndLearnsAWord) {
  Note note = meetingNote();
  // "We" and "ship" are in the tiny dictionary, and "You:" and "Them:" are speaker labels. The
  // thirteen words added below are in neither group, one more than the panel may list.
  note.enhancedText = "We ship. You: Them: ";
  const char* odd[] = {"qwertz",  "zxcvbn",  "plonkit", "vrrrmm",  "grizzal", "snorkod", "twemble",
                       "frumple", "blivvet", "quandro", "zapfeld", "mibblet", "Blorft"};
  for (const char* w : odd)
    *note.enhancedText += std::string(" ") + w;
  open(note);
  view->wordingToggle()->click();
  QApplication::processEvents();
  ASSERT_TRUE(view->wordingPanel()->isVisible());
  EXPECT_EQ(view->wordingToggle()->label(), "Hide wording check");
  auto accepts = view->wordingPanel()->acceptButtons();
  ASSERT_EQ(accepts.size(), 12u);
  EXPECT_TRUE(view->wordingPanel()->visibleText().contains("Numbers and prices"));
  accepts[0]->click();
  QApplication::processEvents();
  // Accepting a word takes its row away at once, so eleven of the twelve are left, and the word is
  // stored in the settings as the first of the user's own dictionary.
  EXPECT_EQ(view->wordingPanel()->acceptButtons().size(), 11u);
  EXPECT_EQ(defaults.stringList(NoteDetailModel::customDictionaryKey)->size(), 1u);
  EXPECT_TRUE(testing::rendersSomething(*view, "note-detail-wording"));
  view->wordingPanel()->closeButton()->click();
  QApplication::processEvents();
  EXPECT_FALSE(view->wordingPanel()->isVisible());
}

TEST_F(NoteDetailViewTest, AMeetingNoteOpensOnTheMeetingPageWithTheDetailsRows) {
  DarkUntilTheEnd dark;
  open(meetingNote());
  MeetingDocumentPage* page = view->meetingPage();
  ASSERT_EQ(view->currentPage(), page);
  // The transcript is parsed after the view opens, so its rows, chips and texts can be checked
  // only when the parts are there.
  ASSERT_TRUE(pumpUntil([&] { return view->model().meetingParts().has_value(); }));
  EXPECT_EQ(page->titleField()->toPlainText(), "Standup");
  EXPECT_EQ(page->rowCount(), 2);
  EXPECT_FALSE(page->builtRows().empty());
  EXPECT_TRUE(page->chips()->isVisible());
  EXPECT_EQ(page->chips()->name(MeetingParagraph::Side::them)->shownText(), "Them");
  // The detail's own rows sit in the page's column.
  for (QWidget* row : {static_cast<QWidget*>(view->meetingMetadataRow()),
                       static_cast<QWidget*>(view->followUpsRow())}) {
    EXPECT_TRUE(page->isAncestorOf(row));
    EXPECT_TRUE(row->isVisible());
  }
  EXPECT_TRUE(view->meetingMetadataRow()->text().contains("1:15"));
  EXPECT_TRUE(page->isAncestorOf(view->wordingPanel()));
  EXPECT_FALSE(view->wordingPanel()->isVisible());
  view->wordingToggle()->click();
  QApplication::processEvents();
  EXPECT_TRUE(view->wordingPanel()->isVisible());
  view->wordingToggle()->click();
  QApplication::processEvents();
  EXPECT_FALSE(view->wordingPanel()->isVisible());

  // Copy takes the transcript of the tab shown.
  const auto& parts = *view->model().meetingParts();
  // With the page on its first tab the copy must equal the cleaned transcript. After the switch to
  // the full tab, the same call has to give the full one.
  view->copyNoteText();
  EXPECT_EQ(pasteboard.string().value_or(""), MeetingNoteDocument::render(parts.clean));
  // Calls the handler of the tabs directly, as a click on a tab would.
  page->tabs()->onModeChosen(MeetingDocumentMode::full);
  QApplication::processEvents();
  EXPECT_EQ(view->model().meetingMode(), MeetingDocumentMode::full);
  view->copyNoteText();
  EXPECT_EQ(pasteboard.string().value_or(""), MeetingNoteDocument::render(parts.full));
  EXPECT_TRUE(testing::rendersSomething(*view, "note-detail-meeting-page"));

  // A title typed on the page is the detail's edit, saved by its autosave without the body.
  page->titleField()->setPlainText("Standup notes");
  QApplication::processEvents();
  EXPECT_EQ(view->model().editTitle(), "Standup notes");
  EXPECT_TRUE(view->model().hasChanges());
  clock.advanceSeconds(NoteDetailModel::autoSaveDelay);
  // hasChanges() falls only when the save has been answered, so the PUT is in the server's list by
  // then.
  ASSERT_TRUE(pumpUntil([&] { return !view->model().hasChanges(); }));
  auto puts = server.requests();
  ASSERT_EQ(puts.back().method, "PUT");
  const Json body = Json::parse(puts.back().body);
  EXPECT_EQ(body["title"], "Standup notes");
  // The body was not edited. Leaving it out keeps a change of title from storing the raw
  // transcript as enhanced text.
  EXPECT_FALSE(body.contains("enhanced_text"));
}

// Runs the same rename twice, once answered normally and once with a 500. The name shows at once
// in both; a failure has to take it back everywhere, and a success has to reach the notes list.
TEST_F(NoteDetailViewTest, ARenameOnTheMeetingPageSavesThroughTheDetail) {
  using Side = MeetingParagraph::Side;
  struct Case {
    const char* name;
    bool fails;
  };
  for (const Case c : {Case{"saved", false}, Case{"fails", true}}) {
    SCOPED_TRACE(c.name);
    // The server keeps its requests over both cases, so those of the first are cut off by this
    // count later on.
    const size_t before = server.count();
    {
      std::lock_guard lock(replyMutex);
      // An empty value brings back the normal script, which echoes the renamed text; otherwise
      // every request of this case gets the 500.
      nextReply = c.fails ? std::optional<RecordingServer::Reply>({500, "{}"}) : std::nullopt;
    }
    const Note note = meetingNote();
    app.state->setNotes({note});
    open(note);
    MeetingDocumentPage* page = view->meetingPage();
    ASSERT_TRUE(pumpUntil([&] { return view->model().meetingParts().has_value(); }));

    QTest::mouseClick(page->chips()->namePrompt(Side::them), Qt::LeftButton);
    MeetingSpeakerName* label = page->editingLabel();
    ASSERT_NE(label, nullptr);
    label->field()->setText("Maren");
    QTest::keyClick(label->field(), Qt::Key_Return);
    // The name is on screen and in the detail's body at once; the rename saves itself, so the
    // detail has nothing of its own to save.
    EXPECT_NE(view->model().editText().find("👥 Maren: Friday works."), std::string::npos)
        << view->model().editText();
    // Checked before any pumping, so the name on the chip cannot come from the server's answer.
    EXPECT_EQ(page->chips()->name(Side::them)->shownText(), "Maren");
    EXPECT_FALSE(view->model().hasChanges());

    ASSERT_TRUE(pumpUntil([&] {
      return !view->model().meetingDocument().isSavingRename() &&
             !view->model().meetingDocument().isParsing();
    }));
    // Goes past the autosave delay on purpose: if the rename had been counted as an edit, a second
    // PUT would now be sent and the count below would be two.
    clock.advanceSeconds(NoteDetailModel::autoSaveDelay + 1);
    QApplication::processEvents();
    auto sent = server.requests();
    sent.erase(sent.begin(), sent.begin() + before);
    std::erase_if(sent, [](const auto& r) { return r.method != "PUT"; }); // the follow-ups search
    ASSERT_EQ(sent.size(), 1u) << "one PUT, and no autosave after it";
    EXPECT_TRUE(sent[0].target.ends_with("/api/notes/9"));
    const Json body = Json::parse(sent[0].body);
    // The rename sends the text alone, so it cannot overwrite a title changed elsewhere.
    EXPECT_FALSE(body.contains("title"));
    EXPECT_NE(body["enhanced_text"].get<std::string>().find("[00:05] 👥 Maren: Friday works."),
              std::string::npos);

    if (c.fails) {
      EXPECT_EQ(page->chips()->name(Side::them)->shownText(), "Them");
      // The note had no enhanced text, so going back means the raw transcript again, with "Them"
      // in it.
      EXPECT_EQ(view->model().editText(), note.transcript);
      ASSERT_TRUE(view->errorAlert());
      EXPECT_EQ(view->errorAlert()->message().toStdString(),
                MeetingDocumentModel::renameFailedMessage);
      EXPECT_FALSE(app.state->notes().front().enhancedText.has_value());
      // Closes the alert, so that none is left open when the test ends.
      view->errorAlert()->done(0);
    } else {
      EXPECT_EQ(page->chips()->name(Side::them)->shownText(), "Maren");
      EXPECT_FALSE(view->errorAlert());
      // The saved note reaches the notes list, and the detail shows that note from then on.
      ASSERT_EQ(app.state->notes().size(), 1u);
      // The callback given in open() only collects notes in a vector, so the list can have changed
      // only through the application state that the model holds.
      EXPECT_EQ(app.state->notes().front().enhancedText, body["enhanced_text"]);
      EXPECT_EQ(view->model().note().enhancedText, body["enhanced_text"]);
      view->copyNoteText();
      const std::string copied = pasteboard.string().value_or("");
      EXPECT_NE(copied.find("Maren"), std::string::npos) << copied;
    }
    QApplication::processEvents();
  }
}

} // namespace
} // namespace orv
