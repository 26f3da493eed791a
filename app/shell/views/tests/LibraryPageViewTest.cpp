// The note library page on the private X server, over a real application state, notes cache,
// stars store and player: the cards' table, select mode and its toolbar, the app strip, the
// refresh control, the page's reactions to page changes, the context menu and the empty
// states, with screenshots of the page with notes and empty.
#include "app/shell/views/LibraryPageView.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/backend/NotesService.h"
#include "app/design/views/DesktopAppearance.h"
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/notes/NoteAudioPlaybackController.h"
#include "app/notes/NoteStarsManager.h"
#include "app/shell/views/LibraryNoteRow.h"
#include "app/state/Formatters.h"
#include "app/state/LibraryDeletion.h"
#include "app/testkit/TestAppState.h"
#include "app/testkit/WidgetScreenshot.h"
#include "app/testkit/XvfbSession.h"
#include "base/WorkerPool.h"
#include "platform/audio/ScriptedAudioPlayer.h"
#include "platform/keychain/ScriptedSecretStore.h"
#include "platform/paste/ScriptedPasteboard.h"

#include <QAccessible>
#include <QAction>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <deque>
#include <future>

namespace orv {
namespace {

using testing::XvfbSession;

// Builds a note whose transcript follows from its title, so a check can name the copied text:
// title "Plain" gives "transcript of Plain". Without a createdAt, notes share one fixed time,
// 10:00 UTC on 1 March 2026, which the age test sets its clock to.
Note libraryNote(int64_t id, std::string title, std::optional<std::string> app = std::nullopt,
                 std::optional<std::string> bundle = std::nullopt,
                 std::string createdAt = "2026-03-01T10:00:00Z") {
  Note n;
  n.id = id;
  n.title = std::move(title);
  // Reads n.title and not the parameter, because title has been moved from by now.
  n.transcript = "transcript of " + n.title;
  n.sourceApp = std::move(app);
  n.sourceBundleId = std::move(bundle);
  n.createdAt = std::move(createdAt);
  return n;
}

// Sends a press and then its release straight to the widget, so the widget needs no keyboard
// focus. Both halves matter: Qt's buttons click when Space is released, not when it goes down. Any
// key but Space carries a carriage return as its text, so the helper suits Space and Return.
void pressKey(QWidget& widget, int key) {
  QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r");
  QApplication::sendEvent(&widget, &down);
  QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "\r");
  QApplication::sendEvent(&widget, &up);
}

// Sends one left-button event synchronously, which lets a test advance the manual clock between
// press and release to shape a long press. The caller must pair the two itself.
void mouseAt(QWidget& widget, QEvent::Type type, QPoint at) {
  // Qt reports the buttons still held after the event, so a release carries NoButton while press
  // and move carry the left one.
  QMouseEvent e(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &e);
}

// Holds everything the page works over, so a test changes the state, calls refresh() on the page
// and reads the widgets. Time comes from a manual clock, recordings are handed over by the test,
// and the page's callbacks leave counts and keys in the fields at the end.
class LibraryPageTest : public ::testing::Test {
protected:
  // Builds the three owned services in the order of their references: the notes service needs the
  // client, and the deletion needs the notes service. The page is left to show(), so a test can
  // fill the state first.
  void SetUp() override {
    XvfbSession::ensure();
    APIClient::Configuration config;
    config.baseURL = "http://127.0.0.1:9/api"; // the discard port: nothing answers
    api = std::make_unique<APIClient>(config, keychain, pool, clock);
    notesService = std::make_unique<NotesService>(*api);
    deletion = std::make_unique<LibraryDeletion>(
        LibraryDeletion::Dependencies{*app.state,
                                      library,
                                      *notesService,
                                      *app.cache,
                                      clock,
                                      &player,
                                      {},
                                      [this](const std::string& line) { logged.push_back(line); }});
  }
  // Takes things down from user to used: the page refers to the deletion, the deletion to the
  // notes service, that one to the client. Doing it here also ends the deletion while the player
  // it points to is alive; by declaration order alone the player would go first.
  void TearDown() override {
    page.reset();
    deletion.reset();
    notesService.reset();
    api.reset();
  }

  // Id 42 has to match the user id sealRecording() saves under, or the card would not find its
  // recording.
  void signIn() {
    User user;
    user.id = 42;
    user.email = "lee@example.com";
    app.state->setUser(user);
  }

  // Makes a new page over the fixture's state and lets the event loop lay it out, so visibility
  // and sizes can be read at once. The reference is good until the next show() or TearDown(). The
  // page asks for currentPage through a callback, so after changing that field a test calls
  // refresh().
  LibraryPageView& show(int width = 1000, int height = 800) {
    page = std::make_unique<LibraryPageView>(LibraryPageView::Environment{
        *app.state, library, [this] { return currentPage; }, [this] { ++changes; },
        [this] {
          // Counts the request and leaves the library as if a refresh were under way. Nothing here
          // ends it: a test that wants the control enabled again has to set isRefreshing to false
          // itself.
          ++refreshes;
          library.isRefreshing = true;
        },
        *deletion, player, *app.cache, stars, tabs, pasteboard, clock, clock, nullptr, nullptr,
        [this](const Note& n, std::function<void()> onBack, QWidget* parent) -> QWidget* {
          // Keeps the page's own way back, so a test can close the note as the real detail view
          // would. A plain label stands in for that view.
          back = std::move(onBack);
          auto* detail = new QLabel(QString("detail of %1").arg(n.id), parent);
          detail->setObjectName("detail");
          return detail;
        },
        [this](const std::string& key) { retried.push_back(key); }, [this] { ++earlierSends; }});
    page->resize(width, height);
    page->show();
    QApplication::processEvents();
    return *page;
  }

  // Saves audio for the note and blocks until the cache has reported the result. The wait is also
  // what keeps the callback valid, since it refers to a promise on this stack frame. A failed save
  // ends just this helper; the test itself runs on.
  void sealRecording(int64_t noteId) {
    std::promise<bool> saved;
    app.cache->saveAudio("bytes", noteId, 42, [&](bool ok) { saved.set_value(ok); });
    ASSERT_TRUE(saved.get_future().get());
  }

  // Declared ahead of the client, application state and player, which are all built with it or
  // refer to it, so it outlives them.
  ManualClock clock;
  WorkerPool pool{1};
  ScriptedSecretStore secrets;
  KeychainManager keychain{secrets, "com.orvindle.test"};
  testing::TestAppState app{clock, "orv-library-page"};
  LibraryState library;
  // What the page is told when it asks which sidebar page is showing. Set it before show(), or
  // call refresh() afterwards.
  SidebarItem currentPage = SidebarItem::notes;
  std::unique_ptr<APIClient> api;
  std::unique_ptr<NotesService> notesService;
  std::unique_ptr<LibraryDeletion> deletion;
  // Requests for audio that the player has made and the test has not answered yet, oldest first. A
  // test answers one by calling its reply, then pops it so that the size tells whether a new
  // request came.
  std::deque<std::pair<int64_t, NoteAudioPlaybackController::AudioReply>> loads;
  ScriptedAudioPlayerFactory players;
  // The loader only records the request, which holds the player in its loading state for as long
  // as the test likes. The reply takes the bytes, or nullopt for a recording that could not be
  // read.
  NoteAudioPlaybackController player{
      [this](int64_t id, int64_t, NoteAudioPlaybackController::AudioReply reply) {
        loads.emplace_back(id, std::move(reply));
      },
      players, clock};
  NoteStarsManager stars{*app.settings};
  FollowUpTabsModel tabs{[](const MeetingAction&) { return MeetingActionRunner::Draft{}; }};
  ScriptedPasteboard pasteboard;
  std::unique_ptr<LibraryPageView> page;
  // Empty until the page first makes a detail view.
  std::function<void()> back;
  std::vector<std::string> logged;
  std::vector<std::string> retried;
  int changes = 0;
  int refreshes = 0;
  int earlierSends = 0;
};

TEST_F(LibraryPageTest, CardsShowTileLengthStarAgeAndPlayback) {
  // Four notes for four kinds of source and date: a named app, an app name of blanks, no source
  // with an unreadable date, and an empty bundle id with a date far ahead.
  Note slack = libraryNote(1, "Standup notes", "Slack", "com.tinyspeck.slack");
  // The length is cut to whole seconds, not rounded: 125.9 gives 125, which is 2 minutes and 5
  // seconds, shown as "2:05".
  slack.durationSeconds = 125.9;
  Note spaces = libraryNote(2, "Spaces only", "   ");
  Note bare = libraryNote(3, "No source", std::nullopt, std::nullopt, "yesterday-ish");
  Note future = libraryNote(4, "From the future", std::nullopt, "", "2999-01-01T00:00:00.000Z");
  app.state->setNotes({slack, spaces, bare, future});
  stars.toggleStar(1);
  auto& view = show();

  // The tile's width and its tip follow different rules. A source app that is present gets the
  // wide tile even when its name is only blanks (note 2), yet its tip reads as unavailable, just
  // as for no app at all. An empty bundle id without an app name (note 4) counts as no source.
  struct Case {
    int64_t id;
    int tile;
    std::string tip;
    std::optional<std::string> length;
    bool star;
  } cases[] = {
      {1, 62, "Transcribed in: Slack", "Length 2:05", true},
      {2, 62, "Transcribed in: Source unavailable", std::nullopt, false},
      {3, 32, "Transcribed in: Source unavailable", std::nullopt, false},
      {4, 32, "Transcribed in: Source unavailable", std::nullopt, false},
  };
  for (const auto& c : cases) {
    LibraryNoteRow* row = view.row(c.id);
    ASSERT_TRUE(row) << c.id;
    EXPECT_EQ(row->tile()->width(), c.tile) << c.id;
    EXPECT_EQ(row->tile()->toolTip().toStdString(), c.tip) << c.id;
    // Without a duration the row has no length label at all, rather than a hidden one, so callers
    // must expect null.
    EXPECT_EQ(row->lengthLabel() != nullptr, c.length.has_value()) << c.id;
    if (c.length) {
      EXPECT_EQ(row->lengthLabel()->accessibleName().toStdString(), *c.length);
      EXPECT_EQ(row->lengthLabel()->text(), "2:05");
    }
    EXPECT_EQ(row->starMark()->isVisible(), c.star) << c.id;
    // Signed out: no recording anywhere.
    EXPECT_FALSE(row->playButton()->isEnabled()) << c.id;
    EXPECT_EQ(row->playButton()->toolTip(), "No recording available");
  }
  EXPECT_EQ(view.row(3)->ageLabel()->text(), "yesterday-ish"); // unreadable: verbatim
  EXPECT_EQ(view.row(4)->ageLabel()->text().toStdString(),
            LibraryNoteRow::ageText(future, clock.wallNow())); // the future reads as now
  // Pins down what the line before compares with: a date in the future gives the same text as a
  // note made this very moment, never a negative age.
  EXPECT_EQ(LibraryNoteRow::ageText(future, clock.wallNow()),
            formatRelativeDate(clock.wallNow(), clock.wallNow(), ""));

  // Signed in with a sealed recording: play, loading, playing, failed.
  signIn();
  // Both conditions are needed before the button is enabled: a signed-in user and a recording
  // saved for that user. Note 2, which has no recording, stays disabled below.
  sealRecording(1);
  view.refresh();
  QAbstractButton* play = view.row(1)->playButton();
  EXPECT_TRUE(play->isEnabled());
  EXPECT_EQ(play->toolTip(), "Play original recording");
  EXPECT_FALSE(view.row(2)->playButton()->isEnabled());
  play->click();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads.front().first, 1);
  // Read without a refresh() in between: the click alone puts the row into its loading look.
  EXPECT_TRUE(view.row(1)->look().loading);
  loads.front().second(std::string("bytes"));
  loads.pop_front();
  // The manual clock does not run waiting work by itself, so it is told to before the page is
  // refreshed and the row is read.
  clock.runPending();
  view.refresh();
  EXPECT_EQ(view.row(1)->playButton()->toolTip(), "Pause original recording");
  EXPECT_EQ(view.row(1)->playButton()->accessibleName(), "Pause original recording");
  // Stops playback so that the next click asks for the recording afresh instead of pausing it.
  player.stop();
  view.refresh();
  view.row(1)->playButton()->click();
  loads.front().second(std::nullopt); // the file could not be read
  loads.pop_front();
  clock.runPending();
  view.refresh();
  EXPECT_EQ(view.row(1)->playButton()->toolTip(), "Couldn't play this recording. Click to retry.");
  EXPECT_EQ(view.row(1)->playButton()->accessibleName(), "Recording playback failed. Retry.");
  view.row(1)->playButton()->click(); // asks the player again
  // The earlier requests were popped, so one entry here means that the click on the failed row
  // made a new request.
  EXPECT_EQ(loads.size(), 1u);

  EXPECT_TRUE(testing::rendersSomething(view, "library-page-notes"));
}

TEST_F(LibraryPageTest, LongPressSelectsAndTheToolbarCountsAndClears) {
  app.state->setNotes({libraryNote(1, "One"), libraryNote(2, "Two"), libraryNote(3, "Three")});
  auto& view = show();
  EXPECT_FALSE(view.selectToolbar()->isVisible());
  LibraryNoteRow* one = view.row(1);
  const QPoint at(100, 40);
  // A press that moves too far is no long press.
  mouseAt(*one, QEvent::MouseButtonPress, at);
  // Eleven pixels sideways is beyond what a long press tolerates. The 0.6 seconds that follow
  // would be enough for one, so only the movement can be what prevents it.
  mouseAt(*one, QEvent::MouseMove, at + QPoint(11, 0));
  clock.advanceSeconds(0.6);
  mouseAt(*one, QEvent::MouseButtonRelease, at + QPoint(11, 0));
  EXPECT_FALSE(library.isSelectMode);
  EXPECT_EQ(library.selectedNoteId, 1); // still a click on the card
  // That release opened the note. The selection is dropped so the list is back for the next press.
  library.selectedNoteId.reset();
  view.refresh();

  one = view.row(1);
  mouseAt(*one, QEvent::MouseButtonPress, at);
  // Brackets the threshold: nothing at 0.49 seconds, select mode at 0.49 + 0.01 = 0.50, while the
  // button is still down.
  clock.advanceSeconds(0.49);
  EXPECT_FALSE(library.isSelectMode);
  clock.advanceSeconds(0.01);
  EXPECT_TRUE(library.isSelectMode);
  mouseAt(*view.row(1), QEvent::MouseButtonRelease,
          at); // the release after a long press opens nothing
  EXPECT_EQ(library.selectedNoteIds, (std::set<int64_t>{1}));
  EXPECT_FALSE(library.selectedNoteId);
  EXPECT_TRUE(view.selectToolbar()->isVisible());
  EXPECT_TRUE(view.row(1)->selectionMark()->isVisible());
  EXPECT_EQ(view.selectAllButton()->text(), "Select All");
  EXPECT_EQ(view.selectedCountLabel()->text(), "1 selected");
  EXPECT_EQ(view.deleteSelectedButton()->text(), "Delete (1)");

  // A second long press on a chosen card keeps it chosen.
  mouseAt(*view.row(1), QEvent::MouseButtonPress, at);
  // A long press adds to the selection where a click toggles it. Its release must not count as a
  // click either, or note 1 would be dropped from the selection here.
  clock.advanceSeconds(0.5);
  mouseAt(*view.row(1), QEvent::MouseButtonRelease, at);
  EXPECT_EQ(library.selectedNoteIds, (std::set<int64_t>{1}));

  // Clicks toggle; Space on a focused card too.
  pressKey(*view.row(2), Qt::Key_Space);
  EXPECT_EQ(library.selectedNoteIds, (std::set<int64_t>{1, 2}));
  mouseAt(*view.row(1), QEvent::MouseButtonPress, at);
  mouseAt(*view.row(1), QEvent::MouseButtonRelease, at);
  EXPECT_EQ(library.selectedNoteIds, (std::set<int64_t>{2}));

  // One of three notes is chosen at this point, which is not all, so the toggle chooses the rest
  // rather than clearing.
  view.toggleSelectAll();
  EXPECT_EQ(library.selectedNoteIds, (std::set<int64_t>{1, 2, 3}));
  EXPECT_EQ(view.selectAllButton()->text(), "Deselect All");
  view.deleteSelectedButton()->click();
  // The button only asks for the confirmation by raising this flag; no note has been deleted yet.
  EXPECT_TRUE(library.showDeleteConfirmation);

  // Counts only: three other ids read as all selected, and clear.
  library.selectedNoteIds = {7, 8, 9};
  view.refresh();
  EXPECT_EQ(view.selectAllButton()->text(), "Deselect All");
  view.selectAllButton()->click();
  EXPECT_TRUE(library.selectedNoteIds.empty());
  // With nothing chosen the toolbar hides the count and the delete button instead of showing "0
  // selected" and "Delete (0)".
  EXPECT_FALSE(view.selectedCountLabel()->isVisible());
  EXPECT_FALSE(view.deleteSelectedButton()->isVisible());

  // An empty list and an empty selection: zero equals zero.
  library.searchText = "nothing matches";
  view.refresh();
  EXPECT_EQ(view.selectAllButton()->text(), "Deselect All");
  view.selectAllButton()->click();
  EXPECT_TRUE(library.selectedNoteIds.empty());

  // The search has to go first, since it matched nothing and left no card to look at in the checks
  // below.
  library.searchText.clear();
  library.selectedNoteIds = {1};
  view.refresh();
  // Return works the button like a click, and leaving select mode also empties the selection, so a
  // later select mode starts with nothing chosen.
  pressKey(*view.doneButton(), Qt::Key_Return);
  EXPECT_FALSE(library.isSelectMode);
  EXPECT_TRUE(library.selectedNoteIds.empty());
  EXPECT_FALSE(view.selectToolbar()->isVisible());
  EXPECT_FALSE(view.row(1)->selectionMark()->isVisible());
}

TEST_F(LibraryPageTest, TheStripNamesAppsWithCountsAndNarrowsTheList) {
  app.state->setNotes({libraryNote(1, "Chat", "Slack", "com.slack", "2026-03-02T10:00:00Z"),
                       libraryNote(2, "Mail one", "Mail", "com.mail", "2026-03-01T10:00:00Z"),
                       libraryNote(3, "Mail two", "Mail", "com.mail", "2026-03-01T09:00:00Z")});
  auto& view = show();
  EXPECT_FALSE(view.filterBar()->isVisible()); // only in search mode
  // Focus in the search field is enough for search mode; the search text is still empty.
  library.searchFieldFocused = true;
  view.refresh();
  ASSERT_TRUE(view.filterBar()->isVisible());
  EXPECT_EQ(view.filterBar()->accessibleName(), "Filter results by app");
  auto chips = view.filterChips();
  // One chip for every app and then one for each source. Slack comes before Mail, as its note
  // does, so the order is not alphabetical.
  ASSERT_EQ(chips.size(), 3u);
  EXPECT_EQ(chips[0]->accessibleName(), "All apps, 3 notes");
  EXPECT_EQ(chips[0]->toolTip(), "Every app");
  EXPECT_EQ(chips[1]->accessibleName(), "Slack, 1 note");
  EXPECT_EQ(chips[1]->toolTip(), "Notes dictated into Slack");
  EXPECT_EQ(chips[2]->accessibleName(), "Mail, 2 notes");
  EXPECT_EQ(chips[0]->accessibleDescription(), "Selected");
  // Asks the accessibility layer itself, as a screen reader would, besides the description text. A
  // widget without an accessible interface counts as not selected.
  auto selectedTrait = [](QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a && a->state().selected;
  };
  EXPECT_TRUE(selectedTrait(chips[0]));
  EXPECT_FALSE(selectedTrait(chips[1]));

  // With a search text each chip counts its app's matches, as the results count does.
  library.searchText = "two";
  view.refresh();
  // Only "Mail two" matches. Slack keeps its chip with a count of 0, so the strip does not lose
  // chips while the user types.
  EXPECT_EQ(view.countLabel()->text(), "1 result");
  chips = view.filterChips();
  ASSERT_EQ(chips.size(), 3u);
  EXPECT_EQ(chips[0]->accessibleName(), "All apps, 1 note");
  EXPECT_EQ(chips[1]->accessibleName(), "Slack, 0 notes");
  EXPECT_EQ(chips[2]->accessibleName(), "Mail, 1 note");
  library.searchText.clear();
  view.refresh();
  // The chips are fetched again after each refresh() rather than kept, so the test does not rely
  // on the old widgets surviving it.
  chips = view.filterChips();

  pressKey(*chips[2], Qt::Key_Return);
  // The filter holds the bundle id, not the app's name; the subtitle below shows the name.
  EXPECT_EQ(library.selectedSourceAppId, "com.mail");
  EXPECT_EQ(view.rows().size(), 2u);
  EXPECT_EQ(view.subtitleLabel()->text(), "Notes you dictated into Mail.");
  EXPECT_EQ(view.countLabel()->text(), "2 results");
  chips = view.filterChips();
  EXPECT_EQ(chips[0]->accessibleDescription(), "");
  EXPECT_EQ(chips[2]->accessibleDescription(), "Selected");
  EXPECT_TRUE(selectedTrait(chips[2]));
  EXPECT_FALSE(selectedTrait(chips[0]));
  chips[2]->click(); // again: the filter goes
  EXPECT_FALSE(library.selectedSourceAppId);
  // The count of change reports so far. Pressing the chip for all apps when no filter is set must
  // not add one.
  const int before = changes;
  view.filterChips()[0]->click(); // already selected: nothing changes
  EXPECT_EQ(changes, before);

  // A note without any source: no strip at all.
  app.state->setNotes({libraryNote(5, "Bare")});
  view.refresh();
  // The search field still has the focus here, so it is the missing sources alone that hide the
  // strip.
  EXPECT_FALSE(view.filterBar()->isVisible());
  library.searchFieldFocused = false;
  view.refresh();
  EXPECT_EQ(view.titleLabel()->text(), "Your notes");
}

TEST_F(LibraryPageTest, RefreshControlWhileRefreshingAndTheErrorLine) {
  app.state->setNotes({libraryNote(1, "One")});
  auto& view = show();
  RefreshNotesButton* refresh = view.refreshButton();
  // Remembered from the idle state, to check further down that the control keeps its size while
  // refreshing and the header does not shift.
  const QSize size = refresh->size();
  EXPECT_EQ(refresh->toolTip(), "Refresh notes (Ctrl+Shift+R)");
  EXPECT_EQ(refresh->accessibleName(), "Refresh notes");
  EXPECT_FALSE(view.errorLine()->isVisible());
  EXPECT_FALSE(view.waitingText()->isVisible());
  library.waitingNotes = "2 dictations wait to be saved to Notes: Could not connect to the server.";
  view.refresh();
  EXPECT_TRUE(view.waitingText()->isVisible());
  EXPECT_EQ(view.waitingText()->text().toStdString(), *library.waitingNotes);
  library.waitingNotes.reset();
  view.refresh();
  EXPECT_FALSE(view.waitingText()->isVisible());
  // An earlier version's notes: one line, one button, sent only by it.
  EXPECT_FALSE(view.earlierNotesLine()->isVisible());
  library.earlierNotes = "3 dictations from an earlier version wait";
  library.sendEarlierLabel = "Send to notes.example.org";
  view.refresh();
  EXPECT_TRUE(view.earlierNotesLine()->isVisible());
  auto* send = view.earlierNotesLine()->findChild<QAbstractButton*>("SendEarlierNotes");
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(send->accessibleName(), "Send to notes.example.org");
  // Showing the line must not send anything; only the click that follows may.
  EXPECT_EQ(earlierSends, 0);
  send->click();
  EXPECT_EQ(earlierSends, 1);
  library.earlierNotes.reset();
  view.refresh();
  EXPECT_FALSE(view.earlierNotesLine()->isVisible());
  // The key press reaches the fixture's callback, which marks the library as refreshing. The
  // refresh() after it is what brings that state to the control.
  pressKey(*refresh, Qt::Key_Space);
  EXPECT_EQ(refreshes, 1);
  view.refresh();
  EXPECT_TRUE(refresh->isRefreshing());
  EXPECT_FALSE(refresh->isEnabled());
  EXPECT_EQ(refresh->accessibleName(), "Refreshing notes");
  EXPECT_EQ(refresh->size(), size);
  // Two ways in, each stopped on its own: Qt ignores a click on a disabled button, while
  // startRefresh() bypasses the button and so has to check for a running refresh itself.
  refresh->click();
  view.startRefresh(); // the shortcut's path: ignored while refreshing
  EXPECT_EQ(refreshes, 1);

  // An error can be present while a refresh runs: the line is shown, but its retry button waits
  // until the refresh is over.
  library.refreshError =
      "Couldn't refresh notes. Your current notes are still here. Check your connection and retry.";
  view.refresh();
  EXPECT_TRUE(view.errorLine()->isVisible());
  EXPECT_FALSE(view.retryButton()->isEnabled());
  library.isRefreshing = false;
  library.lastRefreshedAt = std::chrono::system_clock::now();
  view.refresh();
  EXPECT_TRUE(view.retryButton()->isEnabled());
  view.retryButton()->click();
  // Retry goes through the same callback as the refresh control, hence the second count.
  EXPECT_EQ(refreshes, 2);
  // Searching backwards from position 0 can only match at the start, so this checks the beginning
  // of the tip. The time after it comes from the system's real clock and differs from run to run.
  EXPECT_EQ(refresh->toolTip().toStdString().rfind("Refresh notes (Ctrl+Shift+R), updated ", 0),
            0u);

  // A narrow page drops the count and keeps the control.
  EXPECT_TRUE(view.countLabel()->isVisible());
  // The page decides what fits once the resize has been handled, hence the turn of the event loop
  // before the checks.
  view.resize(420, 600);
  QApplication::processEvents();
  EXPECT_FALSE(view.countLabel()->isVisible());
  EXPECT_TRUE(refresh->isVisible());
}

// A note that just reached the server reads "0 seconds ago" and its age follows the clock while
// the page stays open (to the second while it counts seconds); the waiting line above the cards
// starts where they do.
TEST_F(LibraryPageTest, ANotesAgeStaysCurrentAndTheWaitingLineLinesUpWithTheCards) {
  using namespace std::chrono;
  // Exactly the createdAt that libraryNote() gives by default, so the note's age starts at zero.
  clock.setWallNow(sys_days(year(2026) / March / 1) + hours(10));
  app.state->setNotes({libraryNote(1, "One")});
  library.waitingNotes = "1 dictation waits to be saved to Notes.";
  auto& view = show();
  ASSERT_NE(view.row(1), nullptr);
  EXPECT_EQ(view.row(1)->ageLabel()->text(), "0 seconds ago");
  // Counting seconds, the age is never more than a second behind.
  clock.advanceSeconds(1);
  EXPECT_EQ(view.row(1)->ageLabel()->text(), "1 second ago");
  // From here on no refresh() is called; the labels must follow the clock by themselves. The steps
  // add up: 1 + 35 = 36 seconds, then 36 + 54 = 90 seconds, which reads as one minute, rounded
  // down.
  clock.advanceSeconds(35);
  EXPECT_EQ(view.row(1)->ageLabel()->text(), "36 seconds ago");
  clock.advanceSeconds(54);
  EXPECT_EQ(view.row(1)->ageLabel()->text(), "1 minute ago");
  clock.advance(hours(2));
  EXPECT_EQ(view.row(1)->ageLabel()->text(), "2 hours ago");

  QLabel* waiting = view.waitingText();
  ASSERT_TRUE(waiting->isVisible());
  // The label's left margin is added because it is the text that has to line up with the cards,
  // not the label's frame.
  const int textLeft = waiting->mapTo(&view, QPoint(waiting->contentsMargins().left(), 0)).x();
  EXPECT_EQ(textLeft, view.row(1)->mapTo(&view, QPoint(0, 0)).x());
}

// Take notes the backend refused are listed under the waiting line, each with the server's
// reason, "Try again" (which asks for that note) and "Copy text" (its words on the clipboard).
TEST_F(LibraryPageTest, SetAsideTakeNotesShowTheirReasonWithTryAgainAndCopyText) {
  signIn();
  app.state->setNotes({libraryNote(1, "One"), libraryNote(2, "Two")});
  library.waitingNotes = "1 dictation waits to be saved to Notes. It is sent by itself when the "
                         "server answers again. Last try: Could not connect to the server.";
  // Each entry is the note's key, title, full text and the server's reason. The row shows title
  // and reason; the text is what gets copied, and the key is what "Try again" hands back.
  library.setAsideNotes = {
      {"k-1", "Shopping list", "Milk, eggs and bread for Sunday.", "Request body is too large"},
      {"k-2", "Call Sam", "Call Sam about the launch.", "The note was refused"}};
  auto& view = show();
  ASSERT_TRUE(view.setAsideList()->isVisible());
  auto rows = view.setAsideList()->findChildren<QWidget*>("SetAsideNoteRow");
  ASSERT_EQ(rows.size(), 2);
  auto texts = [](QWidget* row) {
    std::vector<std::string> out;
    for (auto* label : row->findChildren<QLabel*>())
      out.push_back(label->text().toStdString());
    return out;
  };
  EXPECT_EQ(texts(rows[0]), (std::vector<std::string>{
                                "Shopping list", "Not saved to Notes: Request body is too large"}));
  // Finds a row's button by its accessible name and gives null when there is none.
  auto button = [](QWidget* row, const char* name) {
    for (auto* b : row->findChildren<QAbstractButton*>())
      if (b->accessibleName() == name)
        return b;
    return static_cast<QAbstractButton*>(nullptr);
  };
  // The appearance applies to the whole application, so the one found here is put back after the
  // two screenshots and does not leak into later tests.
  const bool wasDark = DesktopAppearance::isDark();
  DesktopAppearance appearance;
  for (bool dark : {false, true}) {
    appearance.apply(dark ? ThemePreference::dark : ThemePreference::light);
    QApplication::processEvents();
    EXPECT_TRUE(testing::rendersSomething(view, dark ? "library-page-set-aside-dark"
                                                     : "library-page-set-aside-light"));
  }
  appearance.apply(wasDark ? ThemePreference::dark : ThemePreference::light);
  button(rows[1], "Copy text")->click();
  // The second row's full text, not its title "Call Sam".
  EXPECT_EQ(pasteboard.string(), "Call Sam about the launch.");
  button(rows[0], "Try again")->click();
  EXPECT_EQ(retried, std::vector<std::string>{"k-1"});

  // The same list again keeps its rows; none left hides it.
  view.refresh();
  // Compares the widget's address: a refresh with an unchanged list must not rebuild the rows.
  EXPECT_EQ(view.setAsideList()->findChildren<QWidget*>("SetAsideNoteRow").first(), rows[0]);

  // The first tried again and two more set aside: the row of the note that stays is kept and
  // only the new notes' rows are made, in the list's order.
  library.setAsideNotes = {library.setAsideNotes[1],
                           {"k-3", "Rent", "Pay the rent.", "The note was refused"},
                           {"k-4", "Dentist", "Book the dentist.", "The note was refused"}};
  view.refresh();
  // Removed rows are deleted later, and processing events by hand does not reliably do it. Without
  // this line a dropped row could still be found as a child and spoil the count.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* column = view.setAsideList()->layout();
  ASSERT_EQ(column->count(), 3);
  // The same widget that was second before is now first: a row belongs to its note, not to its
  // position.
  EXPECT_EQ(column->itemAt(0)->widget(), rows[1]);
  EXPECT_EQ(texts(column->itemAt(1)->widget()).front(), "Rent");
  EXPECT_EQ(texts(column->itemAt(2)->widget()).front(), "Dentist");
  EXPECT_EQ(view.setAsideList()->findChildren<QWidget*>("SetAsideNoteRow").size(), 3);

  // A long list is made a part at a time on turns of the event loop, each row in its place
  // between the kept ones.
  auto kept = library.setAsideNotes;
  // The row for "Rent", kept to prove that it is still the same widget after 150 others have been
  // placed around it.
  QWidget* rent = column->itemAt(1)->widget();
  library.setAsideNotes.clear();
  for (int i = 0; i < 150; ++i)
    library.setAsideNotes.push_back(
        {"n-" + std::to_string(i), "Take " + std::to_string(i), "Words.", "The note was refused"});
  // Puts "Rent" at index 100, with 100 new notes before it and 50 after, 151 in all.
  library.setAsideNotes.insert(library.setAsideNotes.begin() + 100, kept[1]);
  view.refresh();
  // The refresh returns before every row exists, so code that runs straight after it must not
  // count on the full list.
  EXPECT_LT(column->count(), 151);
  // The limit on turns makes a list that never completes fail the check below instead of hanging
  // the test.
  for (int turn = 0; turn < 100 && column->count() < 151; ++turn)
    QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(column->count(), 151);
  EXPECT_EQ(column->itemAt(100)->widget(), rent);
  // Rows after "Rent" are one place further on than their number: index 99 shows "Take 99", but
  // index 101 shows "Take 100" and index 150 "Take 149".
  for (int i : {0, 63, 64, 99, 101, 150})
    EXPECT_EQ(texts(column->itemAt(i)->widget()).front(),
              "Take " + std::to_string(i < 100 ? i : i - 1));
  EXPECT_EQ(texts(column->itemAt(100)->widget()).front(), "Rent");
  // However many there are, they scroll in a few rows' room and the notes keep theirs.
  QApplication::processEvents();
  auto* notesList = view.findChild<QScrollArea*>("notesList");
  ASSERT_NE(notesList, nullptr);
  EXPECT_GT(notesList->height(), 100);
  // The list is taller than the area around it, which is what makes it scroll instead of pushing
  // the notes off the page.
  EXPECT_GT(view.setAsideList()->height(),
            view.findChild<QScrollArea*>("SetAsideNotesArea")->height());
  EXPECT_GT(column->itemAt(0)->widget()->height(), 20) << "a row keeps its height";
  library.setAsideNotes.clear();
  view.refresh();
  EXPECT_FALSE(view.setAsideList()->isVisible());
}

// The preview shows two whole lines, never a third cut through its middle.
TEST_F(LibraryPageTest, ThePreviewShowsTwoWholeLinesAndAnEllipsis) {
  Note meeting = libraryNote(2, "Standup");
  // The workflow type is what places a note on the meeting-notes page, so currentPage has to match
  // for the card to exist.
  meeting.workflowType = "meeting";
  meeting.transcript = "We agreed to ship on Friday. Sam writes the release notes and sends them "
                       "to the team before Thursday, so that everyone reads them first; then the "
                       "branch freezes on Thursday evening and the release is tagged by Ann.";
  Note shortOne = libraryNote(3, "Short");
  shortOne.transcript = "Buy milk.";
  app.state->setNotes({meeting, shortOne});
  currentPage = SidebarItem::meetingNotes;
  auto& view = show();
  // Narrow enough that the long transcript cannot fit on two lines and has to be cut.
  view.resize(520, 700);
  QApplication::processEvents();
  const QString shown = view.row(2)->previewLabel()->text();
  // One line break means two lines.
  EXPECT_EQ(shown.count('\n'), 1) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  const QFontMetrics metrics(view.row(2)->previewLabel()->font());
  // Two lines need two line spacings less the leading, as no gap follows the last one. If the
  // label were lower than that, the second line would be cut.
  EXPECT_LE(2 * metrics.lineSpacing() - metrics.leading(), view.row(2)->previewLabel()->height());
  // The shortening is for the eye only: the accessible name keeps the whole transcript.
  EXPECT_EQ(view.row(2)->previewLabel()->accessibleName().toStdString(), meeting.transcript);
  // Text that fits comes back unchanged, without an ellipsis.
  EXPECT_EQ(LibraryNoteRow::twoLines("Buy milk.", view.row(2)->previewLabel()->font(), 400),
            "Buy milk.");
}

// A meeting's audio stays with its tracks: its card does not claim there is none.
TEST_F(LibraryPageTest, AMeetingCardSaysWhereItsAudioIsKept) {
  Note meeting = libraryNote(2, "Standup");
  meeting.workflowType = "meeting";
  app.state->setNotes({meeting});
  currentPage = SidebarItem::meetingNotes;
  auto& view = show();
  LibraryNoteRow* row = view.row(2);
  ASSERT_TRUE(row);
  EXPECT_FALSE(row->playButton()->isEnabled());
  // Nobody is signed in here, yet the tip is the meeting one and not "No recording available": the
  // kind of note decides first.
  EXPECT_EQ(row->playButton()->toolTip().toStdString(), LibraryNoteRow::meetingAudioText());
  EXPECT_NE(LibraryNoteRow::meetingAudioText().find("~/.local/share/Orvindle/Meetings"),
            std::string::npos);
}

TEST_F(LibraryPageTest, AnOpenNoteHidesTheHeaderAndClosesOnlyForTheOtherKind) {
  Note memo = libraryNote(1, "Memo");
  Note meeting = libraryNote(2, "Standup");
  meeting.workflowType = "meeting";
  app.state->setNotes({memo, meeting});
  // Select mode and an error are set so that the header has something to hide and to bring back.
  library.isSelectMode = true;
  library.refreshError = "Couldn't refresh notes.";
  auto& view = show();
  // Gives the follow-up tabs a note, so that clearing them later can be seen.
  tabs.setNote(1, "Memo");

  // In select mode a key press on a card would choose it instead of opening it.
  library.isSelectMode = false;
  view.refresh();
  pressKey(*view.row(1), Qt::Key_Return);
  EXPECT_EQ(library.selectedNoteId, 1);
  ASSERT_TRUE(view.detailView());
  EXPECT_EQ(view.detailNoteId(), 1);
  EXPECT_FALSE(view.headerBlock()->isVisible());
  EXPECT_FALSE(view.listArea()->isVisible());

  // Away to the dictation page and back: still open.
  currentPage = SidebarItem::dictation;
  view.refresh();
  currentPage = SidebarItem::notes;
  view.refresh();
  EXPECT_EQ(library.selectedNoteId, 1);

  // To the meeting-notes page: an ordinary note closes, the follow-up tabs are cleared.
  currentPage = SidebarItem::meetingNotes;
  view.refresh();
  // The page that lists the other kind closes the note, whereas the dictation page, which lists no
  // notes, left it open.
  EXPECT_FALSE(library.selectedNoteId);
  EXPECT_FALSE(view.detailView());
  EXPECT_FALSE(tabs.noteID());
  EXPECT_TRUE(view.headerBlock()->isVisible());
  EXPECT_TRUE(view.errorLine()->isVisible()); // the error came back as it was
  EXPECT_EQ(view.titleLabel()->text(), "Meeting notes");

  // A meeting note stays open on its own page; back closes it.
  view.openNote(meeting);
  EXPECT_EQ(view.detailNoteId(), 2);
  ASSERT_TRUE(back);
  // Calls what the page gave its detail view, so this is the path of a real back button.
  back();
  EXPECT_FALSE(library.selectedNoteId);
  EXPECT_TRUE(view.listArea()->isVisible());

  // An open id that is no longer listed shows the list.
  library.selectedNoteId = 99;
  view.refresh();
  EXPECT_FALSE(view.detailView());
  EXPECT_TRUE(view.listArea()->isVisible());
}

TEST_F(LibraryPageTest, TheMenuStarsCopiesSelectsAndDeletes) {
  Note withEmpty = libraryNote(1, "Empty enhanced");
  // Present but empty, which is not the same as having no enhanced text; the copy below depends on
  // the difference.
  withEmpty.enhancedText = "";
  Note plain = libraryNote(2, "Plain");
  app.state->setNotes({withEmpty, plain});
  auto& view = show();
  QMenu* menu = view.row(1)->makeContextMenu();
  std::vector<std::string> items;
  for (QAction* a : menu->actions())
    items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  EXPECT_EQ(items,
            (std::vector<std::string>{"Star Note", "Select", "-", "Copy Text", "-", "Delete"}));
  // Actions are picked by position and separators count: 0 star, 1 select, 3 copy, 5 delete.
  menu->actions()[0]->trigger();
  EXPECT_TRUE(stars.isStarred(1));
  // The menu is made anew each time, so its first item reflects the star just set.
  EXPECT_EQ(view.row(1)->makeContextMenu()->actions()[0]->text(), "Remove Star");
  view.row(1)->makeContextMenu()->actions()[3]->trigger();
  view.row(2)->makeContextMenu()->actions()[3]->trigger();
  // Whether enhanced text is present decides what is copied, not whether it has any words: note 1
  // copies an empty string, and note 2, which has none, copies its transcript.
  EXPECT_EQ(pasteboard.writes, (std::vector<std::string>{"", "transcript of Plain"}));

  view.row(2)->makeContextMenu()->actions()[1]->trigger();
  EXPECT_TRUE(library.isSelectMode);
  EXPECT_EQ(library.selectedNoteIds, (std::set<int64_t>{2}));

  // Delete asks nothing: the note leaves at once.
  library.selectedNoteId = 2;
  view.row(2)->makeContextMenu()->actions()[5]->trigger();
  ASSERT_EQ(app.state->notes().size(), 1u);
  EXPECT_EQ(app.state->notes()[0].id, 1);
  // Deleting the open note also clears the selection, so the page is not left pointing at a note
  // that is gone.
  EXPECT_FALSE(library.selectedNoteId);
  EXPECT_FALSE(view.row(2));
}

TEST_F(LibraryPageTest, EmptyStatesFollowTheQueryThenTheSidebarPage) {
  auto& view = show();
  // The query is considered first: "zzz" gives the search message even on the meeting page. Focus
  // alone, with no text, keeps the page's own message.
  struct Case {
    std::string query;
    bool focused;
    SidebarItem sidebar;
    std::string title, message;
  } cases[] = {
      // Both name the dictation key in use: Right Ctrl on a keyboard without Fn.
      {"", false, SidebarItem::notes, "No notes yet",
       "Hold Right Ctrl in any app and speak to dictate your first note."},
      {"", false, SidebarItem::meetingNotes, "No meeting notes yet",
       "Record a meeting with Right Ctrl + M, or from the Recording menu, and the transcript "
       "lands here."},
      {"", true, SidebarItem::meetingNotes, "No meeting notes yet",
       "Record a meeting with Right Ctrl + M, or from the Recording menu, and the transcript "
       "lands here."},
      {"zzz", false, SidebarItem::meetingNotes, "No matching notes",
       "Try a different search or clear the search field."},
  };
  for (const auto& c : cases) {
    library.searchText = c.query;
    library.searchFieldFocused = c.focused;
    // The application state and the page's callback each carry the current page, so both are set
    // to agree.
    app.state->setSelectedSidebarItem(c.sidebar);
    currentPage = c.sidebar;
    view.refresh();
    ASSERT_TRUE(view.emptyState()->isVisible()) << c.query;
    EXPECT_EQ(view.emptyTitle()->text().toStdString(), c.title) << c.query;
    EXPECT_EQ(view.emptyMessage()->text().toStdString(), c.message) << c.query;
  }
  library.searchText.clear();
  library.searchFieldFocused = false;
  app.state->setSelectedSidebarItem(SidebarItem::notes);
  currentPage = SidebarItem::notes;
  // The message is made from the setting at each refresh, so the new key name appears without
  // building another page.
  app.settings->set("hotkeyFnKey", std::string("Menu")); // a chosen key is named
  view.refresh();
  EXPECT_EQ(view.emptyMessage()->text(),
            "Hold Menu in any app and speak to dictate your first note.");
  // With the setting gone the default key is named again, and the screenshot shows that wording.
  app.settings->remove("hotkeyFnKey");
  view.refresh();
  EXPECT_TRUE(testing::rendersSomething(view, "library-page-empty"));
}

TEST_F(LibraryPageTest, OnlyCardsNearTheVisibleRangeExist) {
  std::vector<Note> notes;
  // Far more notes than fit in 700 pixels, so a page that built a card for each would fail the
  // limit of 20 by a wide margin.
  for (int i = 1; i <= 500; ++i)
    notes.push_back(libraryNote(i, "Note " + std::to_string(i)));
  app.state->setNotes(notes);
  auto& view = show(1000, 700);
  EXPECT_LT(view.rows().size(), 20u);
  EXPECT_TRUE(view.row(1));
  view.listArea()->verticalScrollBar()->setValue(view.listArea()->verticalScrollBar()->maximum());
  // Lets the page handle the scroll before its cards are looked up.
  QApplication::processEvents();
  EXPECT_TRUE(view.row(500));
  // row() gives null for a listed note whose card is scrolled away. A row pointer must therefore
  // not be kept across scrolling.
  EXPECT_FALSE(view.row(1));
  EXPECT_LT(view.rows().size(), 20u);
}

} // namespace
} // namespace orv
