/*
 * Checks the main window's model: which page, title and rows show, search mode, sidebar width,
 * refreshing, deleting, opening notes and waiting take notes. The MainViewModelRules tests give
 * the model empty callbacks, so they touch only what needs no fetch. The fixture tests use a real
 * HTTP client instead: a reply arrives on a worker, is posted to the manual clock, and reaches the
 * model when the test runs the clock's pending work. A scripted reply whose last field is true is
 * held until server.release(), which lets a test act in the middle of a fetch.
 */
#include "app/shell/MainViewModel.h"

#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/dictation/panel/TakeNoteOutbox.h"
#include "app/notes/NoteAudioPlaybackController.h"
#include "app/testkit/TestAppState.h"
#include "base/WorkerPool.h"
#include "platform/audio/ScriptedAudioPlayer.h"
#include "platform/http/testing/RecordingServer.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace orv {
namespace {

using testing::TestAppState;

// The owner is user 7, the account most fixture tests sign in. Without a workflow the note belongs
// to the Notes page; "meeting" places it under Meeting notes.
Note shellNote(int64_t id, std::optional<std::string> workflow = std::nullopt) {
  Note n;
  n.id = id;
  n.userId = 7;
  n.title = "Note " + std::to_string(id);
  n.transcript = "text";
  n.createdAt = "2026-12-01T10:00:00Z";
  n.workflowType = std::move(workflow);
  return n;
}

// Builds the list reply by hand: {1, 2} gives two objects with a comma before the second, and an
// empty list gives {"notes":[]}. No workflow_type is written, so a refresh with this body turns a
// local meeting note into an ordinary one.
std::string notesBody(std::vector<int64_t> ids) {
  std::string body = R"({"notes":[)";
  for (size_t i = 0; i < ids.size(); ++i)
    body += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(ids[i]) +
            R"(,"user_id":7,"title":"T","transcript":"x","created_at":"2026-12-01T10:00:00Z"})";
  return body + "]}";
}

User user(int64_t id, std::optional<std::string> name = "Ada", std::string email = "a@x.org") {
  User u;
  u.id = id;
  u.name = std::move(name);
  u.email = std::move(email);
  return u;
}

// A model over a real application state, a real backend client against a recording server on
// 127.0.0.1 and a manual clock that runs the main executor's work.
class MainViewModelTest : public ::testing::Test {
protected:
  // The token is stored before the client is built, and the model comes last because its callbacks
  // and pointers use the client, the cache, the notices and the outbox.
  MainViewModelTest() {
    keychain.save("tok", KeychainManager::tokenKey);
    APIClient::Configuration c;
    c.baseURL = server.base();
    client = std::make_unique<APIClient>(c, keychain, pool, clock);
    outbox = std::make_unique<TakeNoteOutbox>(
        TakeNoteOutbox::Environment{*client, *app.cache, notices, clock});
    model = std::make_unique<MainViewModel>(MainViewModel::Dependencies{
        *app.state,
        clock,
        clock,
        [this](std::function<void(Outcome<NotesResponse>)> done) {
          // As the window's wiring: the client's worker hands the reply to the main executor.
          return client->get<NotesResponse>(
              "/api/notes", [this, done = std::move(done)](Outcome<NotesResponse> reply) {
                // Runs the model's callback inside runPending() on the test's thread. Called
                // directly, it would change the model from a worker while the test reads it.
                clock.post([done, reply = std::move(reply)] { done(reply); });
              });
        },
        [this](std::vector<Note> notes) { return app.cache->applyingSources(std::move(notes)); },
        [this](std::vector<int64_t> ids) { bulkDeletes.push_back(ids); },
        nullptr,
        &notices,
        {},
        outbox.get()});
  }
  // The model goes first because it holds a plain pointer to the outbox. The pump's condition is
  // never true, so it runs for its full 0.1 s, and work posted by a late reply still finds the
  // outbox alive.
  ~MainViewModelTest() override {
    model.reset();
    pumpUntil([] { return false; }, 0.1); // a send still answering
    outbox.reset();
  }

  // Runs main-executor work until `done` holds (the replies arrive from the worker pool).
  bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
    // The deadline uses real time, since the manual clock moves only when a test advances it and
    // would never end the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Pending work runs before the condition is tested, so a reply already posted counts in the
      // same round.
      clock.runPending();
      if (done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Counts every recorded request, whatever its method, so a sent take note would count too.
  size_t gets() const { return server.count(); }

  // Declared first, and so destroyed last, because the state, the client, the notices and the
  // outbox are all built on it. The members below likewise follow the ones they refer to.
  ManualClock clock;
  TestAppState app{clock, "orv-main-model"};
  test::RecordingServer server;
  ScriptedSecretStore store;
  KeychainManager keychain{store, "com.orvindle.test"};
  WorkerPool pool{2};
  std::unique_ptr<APIClient> client;
  NotificationCenter notices{clock};
  std::unique_ptr<TakeNoteOutbox> outbox;
  // One entry for each call, so a single call with two ids can be told from two calls with one id
  // each.
  std::vector<std::vector<int64_t>> bulkDeletes;
  std::unique_ptr<MainViewModel> model;
};

TEST(MainViewModelRules, CurrentPageTitleAndRowsForEveryItem) {
  // An empty `above` means no page covers the library, so the library itself is visible.
  struct Case {
    SidebarItem item;
    SidebarItem page;
    const char* title;
    std::optional<SidebarItem> above;
  };
  // Actions and voiceAI have no page of their own and fall back to Notes, so item and page differ
  // in those two rows.
  const Case cases[] = {
      {SidebarItem::dictation, SidebarItem::dictation, "Dictation", SidebarItem::dictation},
      {SidebarItem::connectedApps, SidebarItem::connectedApps, "Connected apps",
       SidebarItem::connectedApps},
      {SidebarItem::notes, SidebarItem::notes, "Notes", std::nullopt},
      {SidebarItem::meetingNotes, SidebarItem::meetingNotes, "Meeting notes", std::nullopt},
      {SidebarItem::actions, SidebarItem::notes, "Notes", std::nullopt},
      {SidebarItem::insights, SidebarItem::insights, "Insights", SidebarItem::insights},
      {SidebarItem::voiceAI, SidebarItem::notes, "Notes", std::nullopt},
      {SidebarItem::settings, SidebarItem::settings, "Settings", SidebarItem::settings},
  };
  // The mapping is static and needs no state, so actions can be checked here although the model
  // never lets it stay selected.
  for (const auto& c : cases)
    EXPECT_EQ(MainViewModel::currentPage(c.item), c.page) << rawValue(c.item);
  ManualClock clock;
  TestAppState app{clock, "orv-main-rules"};
  MainViewModel model({*app.state, clock, clock, {}, {}, {}, nullptr, nullptr, {}});
  for (const auto& c : cases) {
    if (c.item == SidebarItem::actions)
      continue; // never shown: the model sets it back to dictation
    app.state->setSelectedSidebarItem(c.item);
    EXPECT_EQ(model.topBarTitle(), c.title) << rawValue(c.item);
    EXPECT_EQ(model.pageAboveLibrary(), c.above) << rawValue(c.item);
    EXPECT_EQ(model.isLibraryVisible(), !c.above.has_value()) << rawValue(c.item);
    // A row is lit by the page, not by the item: voiceAI lights Notes, while settings matches none
    // of these five rows and must leave them all unlit.
    for (auto row : {SidebarItem::insights, SidebarItem::dictation, SidebarItem::notes,
                     SidebarItem::meetingNotes, SidebarItem::connectedApps})
      EXPECT_EQ(model.isNavigationRowSelected(row), row == c.page) << rawValue(c.item);
  }
}

TEST(MainViewModelRules, ActionsIsCoercedAndSelectingItChangesNothing) {
  ManualClock clock;
  TestAppState app{clock, "orv-main-actions"};
  // Selected before the model exists, so this covers a value the state already holds at launch.
  // The second selection below covers a change made while the model is watching, which is
  // corrected at once.
  app.state->setSelectedSidebarItem(SidebarItem::actions);
  MainViewModel model({*app.state, clock, clock, {}, {}, {}, nullptr, nullptr, {}});
  model.appear();
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::dictation);
  app.state->setSelectedSidebarItem(SidebarItem::actions);
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::dictation);

  app.state->setSelectedSidebarItem(SidebarItem::insights);
  model.setSearchText("q");
  // Other selections clear the search, as a later test shows. This one must return before doing
  // so, leaving both the text and the current page alone.
  model.selectSidebarItem(SidebarItem::actions);
  EXPECT_EQ(model.library.searchText, "q");
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::insights);
}

TEST(MainViewModelRules, SearchQueryTrimsHorizontalSpaceOnly) {
  struct Case {
    const char* text;
    bool typed;
  };
  // The two Unicode spaces take two and three bytes in UTF-8, so trimming has to go by whole
  // characters. Line breaks are not trimmed: " \r\n " loses its outer spaces, keeps "\r\n" and
  // still counts as typed.
  const Case cases[] = {{"", false},
                        {"  ", false},
                        {" \t ", false},
                        {"\xC2\xA0", false},     // no-break space
                        {"\xE2\x80\x83", false}, // em space
                        {"\n", true},
                        {" \r\n ", true},
                        {"a", true},
                        {"  z\t", true}};
  for (const auto& c : cases)
    EXPECT_EQ(MainViewModel::hasSearchQuery(c.text), c.typed) << '"' << c.text << '"';
}

TEST(MainViewModelRules, SearchStateSelectsRowsTitlesAndTheTabBar) {
  ManualClock clock;
  TestAppState app{clock, "orv-main-search"};
  MainViewModel model({*app.state, clock, clock, {}, {}, {}, nullptr, nullptr, {}});
  app.state->setSelectedSidebarItem(SidebarItem::insights);
  // Blank text is no query, so the page and its row stay as they were. The "a" typed next is one:
  // it unlights the row, uncovers the library and changes the title.
  model.setSearchText("  ");
  EXPECT_TRUE(model.isNavigationRowSelected(SidebarItem::insights));
  EXPECT_EQ(model.pageAboveLibrary(), SidebarItem::insights);
  model.setSearchText("a");
  EXPECT_FALSE(model.isNavigationRowSelected(SidebarItem::insights));
  EXPECT_EQ(model.topBarTitle(), "Search");
  EXPECT_TRUE(model.isLibraryVisible());
  EXPECT_EQ(model.pageAboveLibrary(), std::nullopt);

  // Choosing the current row leaves search mode and keeps the page.
  model.setSearchFieldFocused(true);
  model.setSelectedSourceAppId("com.example.mail");
  model.selectSidebarItem(SidebarItem::insights);
  EXPECT_EQ(model.library.searchText, "");
  EXPECT_FALSE(model.library.searchFieldFocused);
  EXPECT_FALSE(model.library.selectedSourceAppId);
  EXPECT_EQ(model.topBarTitle(), "Insights");

  // The focus alone is search mode: the title, and no tab bar even with drafts.
  app.state->setSelectedSidebarItem(SidebarItem::meetingNotes);
  model.setSelectedNoteId(4);
  MeetingAction action;
  action.title = "Send recap";
  model.followUpTabs->open(action);
  EXPECT_TRUE(model.showsFollowUpTabBar());
  model.setSearchFieldFocused(true);
  EXPECT_FALSE(model.showsFollowUpTabBar());
  EXPECT_EQ(model.topBarTitle(), "Search");
  // This drops the focus as well as the text. The title below proves search mode is over, so the
  // bar is missing because its only draft was closed.
  model.clearSearch();
  model.followUpTabs->close(action.id());
  EXPECT_FALSE(model.showsFollowUpTabBar());
  EXPECT_EQ(model.topBarTitle(), "Meeting notes");
}

TEST(MainViewModelRules, SettingsRowsTitlesAndPageIdentity) {
  ManualClock clock;
  TestAppState app{clock, "orv-main-settings"};
  MainViewModel model({*app.state, clock, clock, {}, {}, {}, nullptr, nullptr, {}});
  model.setSearchText("typed"); // the footer rows ignore the search
  model.openSettings(SettingsCategory::termsOfUse);
  model.clearSearch();
  EXPECT_EQ(model.topBarTitle(), "Terms of Service");
  EXPECT_TRUE(model.isLegalRowSelected(SettingsCategory::termsOfUse));
  EXPECT_FALSE(model.isSettingsRowSelected());
  model.openSettings(SettingsCategory::privacyPolicy);
  EXPECT_EQ(model.topBarTitle(), "Privacy Policy");
  model.openSettings(SettingsCategory::account);
  EXPECT_EQ(model.topBarTitle(), "Settings");
  EXPECT_TRUE(model.isSettingsRowSelected());
  // The identity is the category, a dash and the plugin name, which is empty here. It changes when
  // either part does, so two plugins count as different pages.
  EXPECT_EQ(model.settingsPageIdentity(), "account-");
  model.openSettings(SettingsCategory::plugins, "Email");
  EXPECT_EQ(model.settingsPageIdentity(), "plugins-Email");

  // A request from elsewhere reopens Settings where the user left it.
  app.state->setSelectedSidebarItem(SidebarItem::notes);
  // The flag is a request and not a lasting state: the model turns it into a sidebar selection and
  // resets it at once, so that setting it again is a new request.
  app.state->setShowSettings(true);
  EXPECT_FALSE(app.state->showSettings());
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::settings);
  EXPECT_EQ(model.settingsPageIdentity(), "plugins-Email");
  app.state->setShowSettings(true); // a second request while shown keeps the place
  EXPECT_EQ(model.settingsPageIdentity(), "plugins-Email");
}

TEST(MainViewModelRules, WidthClampDragStepsAndNarrowWindow) {
  ManualClock clock;
  TestAppState app{clock, "orv-main-width"};
  MainViewModel model({*app.state, clock, clock, {}, {}, {}, nullptr, nullptr, {}});
  // The bounds are 220 and 320. From 312 one step reaches the upper bound and a second one cannot
  // pass it; from 228 a step down ends at the lower bound.
  model.sidebarWidth = 312;
  model.stepWidth(+1);
  EXPECT_EQ(model.sidebarWidth, 320);
  model.stepWidth(+1);
  EXPECT_EQ(model.sidebarWidth, 320);
  model.sidebarWidth = 228;
  model.stepWidth(-1);
  EXPECT_EQ(model.sidebarWidth, 220);

  model.sidebarWidth = 248;
  // The offset counts from the width at the start of the drag: 248 + 500 is cut to 320, and 248 +
  // 20 then gives 268. Adding to the cut width would have stayed at 320.
  model.dragChanged(500);
  EXPECT_EQ(model.sidebarWidth, 320);
  model.dragChanged(20); // measured from the start width, not from the bound
  EXPECT_EQ(model.sidebarWidth, 268);
  // Ending the drag makes 268 the next start, so -10 gives 258. Without it the next offset would
  // count from 248 and give 238.
  model.dragEnded();
  model.dragChanged(-10);
  EXPECT_EQ(model.sidebarWidth, 258);
  // The fraction is cut off, not rounded: 250.7 reads as 250.
  EXPECT_EQ(MainViewModel::widthValueText(250.7), "250 points");
  EXPECT_EQ(MainViewModel::widthValueText(248), "248 points");

  // Narrow collapses, wide expands again; the user's own choice wins.
  model.windowWidthChanged(700);
  EXPECT_TRUE(model.sidebarCollapsed);
  EXPECT_EQ(model.sidebarColumnWidth(), 76);
  model.windowWidthChanged(900);
  EXPECT_FALSE(model.sidebarCollapsed);
  // Collapsing leaves sidebarWidth alone, so the dragged 258 returns when the column expands
  // again.
  EXPECT_EQ(model.sidebarColumnWidth(), 258);
  model.toggleSidebar(); // collapsed by hand
  model.windowWidthChanged(700);
  model.windowWidthChanged(900);
  EXPECT_TRUE(model.sidebarCollapsed);
  model.toggleSidebar();
  // The limit is 820: 819.5 is narrow and collapses the sidebar, while 820 itself counts as wide.
  model.windowWidthChanged(819.5);
  EXPECT_TRUE(model.sidebarCollapsed);
  model.toggleSidebar(); // expanded by hand while narrow
  // Toggling by hand ends the automatic state, so reaching 820 has nothing to undo. Going narrow
  // at 600 afterwards still collapses the sidebar again.
  EXPECT_FALSE(model.sidebarAutoCollapsed);
  model.windowWidthChanged(820);
  EXPECT_FALSE(model.sidebarCollapsed);
  model.windowWidthChanged(600);
  EXPECT_TRUE(model.sidebarCollapsed);
}

TEST(MainViewModelRules, AvatarInitialAndDeleteAlertTexts) {
  struct Case {
    std::optional<User> user;
    const char* initial;
  };
  // The name is tried first, then the email, then "U". An empty name counts as missing, so the
  // first row takes "Z" from the address. The second row needs the upper case of a two-byte
  // letter, which a bytewise conversion would miss.
  const Case cases[] = {{user(1, "", "zed@x.org"), "Z"},
                        {user(1, "\xC3\xA9lise"), "\xC3\x89"}, // é -> É
                        {user(1, std::nullopt, "bob@x.org"), "B"},
                        {user(1, std::nullopt, ""), "U"},
                        {std::nullopt, "U"}};
  for (const auto& c : cases)
    EXPECT_EQ(MainViewModel::avatarInitial(c.user), c.initial);
  EXPECT_EQ(MainViewModel::deleteAlertMessage(1),
            "Are you sure you want to delete 1 note? This cannot be undone.");
  EXPECT_EQ(MainViewModel::deleteButtonLabel(1), "Delete 1 Note");
  EXPECT_EQ(MainViewModel::deleteAlertMessage(2),
            "Are you sure you want to delete 2 notes? This cannot be undone.");
  EXPECT_EQ(MainViewModel::deleteButtonLabel(2), "Delete 2 Notes");
  // Only 1 takes the singular; zero goes with the plural.
  EXPECT_EQ(MainViewModel::deleteButtonLabel(0), "Delete 0 Notes");
}

TEST(MainViewModelRules, RevealSearchFieldFocusesOnALaterTurn) {
  ManualClock clock;
  TestAppState app{clock, "orv-main-reveal"};
  MainViewModel model({*app.state, clock, clock, {}, {}, {}, nullptr, nullptr, {}});
  model.sidebarCollapsed = true;
  model.library.searchText = "kept";
  // Expanding the sidebar happens in the call itself, but the focus is posted to the executor.
  // That is why the flag is still false until the clock runs.
  model.revealSearchField();
  EXPECT_FALSE(model.sidebarCollapsed);
  EXPECT_FALSE(model.library.searchFieldFocused);
  clock.runPending();
  EXPECT_TRUE(model.library.searchFieldFocused);
  EXPECT_EQ(model.library.searchText, "kept");
}

TEST_F(MainViewModelTest, ThreeCallsDuringAFetchGiveExactlyOneMoreGet) {
  app.state->setUser(user(7));
  // The first reply is held so that the next three calls fall inside the fetch. Its one note and
  // the second reply's two tell which answer ended up in the state.
  server.replyInTurn({{200, notesBody({1}), "application/json", true}, {200, notesBody({1, 2})}});
  model->refreshNotes();
  ASSERT_TRUE(server.waitFor(1));
  int returned = 0;
  for (int i = 0; i < 3; ++i)
    model->refreshNotes([&] { ++returned; });
  // Their callbacks have run although the reply is still held. Such calls only set
  // refreshRequested, and one flag stands for all three, hence two GETs and not four.
  EXPECT_EQ(returned, 3); // the callers return at once
  EXPECT_TRUE(model->library.isRefreshing && model->refreshRequested);
  server.release();
  ASSERT_TRUE(pumpUntil([&] { return !model->library.isRefreshing; }));
  EXPECT_EQ(gets(), 2u);
  EXPECT_TRUE(server.requests()[1].target.ends_with("/api/notes"));
  ASSERT_EQ(app.state->notes().size(), 2u);
  EXPECT_TRUE(model->library.lastRefreshedAt);
  EXPECT_FALSE(model->library.refreshError);
  // The list was saved for the user (the cache writes on its own queue).
  EXPECT_TRUE(pumpUntil([&] { return app.cache->loadNotes(7).size() == 2; }));
}

TEST_F(MainViewModelTest, AFailureKeepsNotesAndLeavesAPendingRequestUnserved) {
  app.state->setUser(user(7));
  app.state->setNotes({shellNote(5)});
  // Only the 500 is held, which leaves time to request another refresh before the failure arrives.
  server.replyInTurn({{200, notesBody({1})}, {500, "{}", "application/json", true}});
  bool done = false;
  model->refreshNotes([&] { done = true; });
  ASSERT_TRUE(pumpUntil([&] { return done; }));
  auto firstSuccess = model->library.lastRefreshedAt;
  ASSERT_TRUE(firstSuccess);
  app.state->setNotes({shellNote(5)});
  // The manual clock would otherwise give the later success the same time as the first, and the
  // EXPECT_GT at the end would fail.
  clock.advanceSeconds(60);

  model->refreshNotes();
  ASSERT_TRUE(server.waitFor(2));
  model->refreshNotes(); // pending, never served
  server.release();
  ASSERT_TRUE(pumpUntil([&] { return !model->library.isRefreshing; }));
  EXPECT_EQ(model->library.refreshError, MainViewModel::refreshErrorText);
  EXPECT_EQ(model->library.refreshError.value_or(""),
            "Couldn't refresh notes. Your current notes are still here. Check your connection "
            "and retry.");
  EXPECT_EQ(app.state->notes().size(), 1u);
  EXPECT_EQ(model->library.lastRefreshedAt, firstSuccess);
  // A failure does not start the follow-up fetch: the flag stays set and the count stays at two.
  // The next refresh that succeeds clears it.
  EXPECT_TRUE(model->refreshRequested);
  EXPECT_EQ(gets(), 2u);

  // A success afterwards clears the error and moves the time.
  server.replyAlways({200, notesBody({1, 2, 3})});
  model->refreshNotes();
  ASSERT_TRUE(pumpUntil([&] { return !model->library.isRefreshing; }));
  EXPECT_FALSE(model->library.refreshError);
  EXPECT_FALSE(model->refreshRequested);
  EXPECT_GT(*model->library.lastRefreshedAt, *firstSuccess);
  EXPECT_EQ(app.state->notes().size(), 3u);
}

TEST_F(MainViewModelTest, WithoutAnAccountRecordRefreshAndTheNetworkComingBackAskForTheSession) {
  // The launch's restore got no answer: signed in, no user, why kept.
  auto& backend = app.backend;
  app.tokens.token = "t";
  app.state->restoreSession([] {});
  // `me` keeps the callbacks of the session requests in order, so the test answers each one by
  // hand. An unreachable server leaves the user signed in but without an account record.
  backend.me.front()(BackendFailure{BackendFailure::Kind::unreachable, "Could not connect."});
  clock.runPending();
  ASSERT_TRUE(app.state->isAuthenticated());
  ASSERT_FALSE(app.state->user());

  // The window appearing does not ask again; the network staying up does not either.
  model->appear();
  // The network was already up, so this is no change. Only going from down to up asks for the
  // session.
  model->networkChanged(true);
  clock.runPending();
  EXPECT_EQ(backend.me.size(), 1u);

  // Refresh asks; still no answer: the refresh ends and nothing is fetched.
  model->refreshNotes();
  // The refresh counts as running while it waits for the session, before any request for notes.
  EXPECT_TRUE(model->library.isRefreshing);
  ASSERT_EQ(backend.me.size(), 2u);
  backend.me.back()(BackendFailure{BackendFailure::Kind::unreachable, "Could not connect."});
  clock.runPending();
  EXPECT_FALSE(model->library.isRefreshing);
  EXPECT_TRUE(app.state->accountLoadFailure());
  EXPECT_EQ(gets(), 0u);

  // The network goes and comes back: the session is asked for and then its notes fetched.
  server.replyAlways({200, notesBody({1, 2})});
  model->networkChanged(false);
  EXPECT_EQ(backend.me.size(), 2u);
  model->networkChanged(true);
  ASSERT_EQ(backend.me.size(), 3u);
  // This one answer supplies the user, and the notes fetch follows without another call from the
  // test.
  backend.me.back()(UserResponse{user(7), true, {}});
  ASSERT_TRUE(pumpUntil([&] { return !model->library.isRefreshing; }));
  ASSERT_TRUE(app.state->user());
  EXPECT_FALSE(app.state->accountLoadFailure());
  EXPECT_EQ(app.state->notes().size(), 2u);
  EXPECT_EQ(gets(), 1u);
  EXPECT_TRUE(model->library.lastRefreshedAt);
}

// The notes list says how many take notes wait and why; a refresh the backend answers sends
// them, and so does the network coming back.
TEST_F(MainViewModelTest, WaitingTakeNotesAreCountedAndSentWhenTheBackendAnswers) {
  app.state->setUser(user(7));
  outbox->add({"key-1", 7, R"({"transcript":"kept words"})", std::nullopt, "AUDIO", std::nullopt});
  // The GET succeeds, which sets off the sending of the waiting note, and that POST takes the 500.
  server.replyInTurn({{200, notesBody({1})}, {500, R"({"error":"down"})"}});
  model->appear();
  const std::string waits =
      "1 dictation waits to be saved to Notes. It is sent by itself when the server answers again.";
  // Nothing has been tried yet, so the text carries no reason. It gains the "Last try" part once
  // the POST has failed.
  EXPECT_EQ(model->library.waitingNotes, waits);
  const std::string down = waits + " Last try: " + NetworkError::serverError(500).description();
  ASSERT_TRUE(pumpUntil([&] { return model->library.waitingNotes == down; }))
      << model->library.waitingNotes.value_or("none");
  ASSERT_EQ(server.count(), 2u);
  EXPECT_EQ(server.requests()[1].method, "POST");
  EXPECT_EQ(server.requests()[1].header("idempotency-key"), "key-1");

  const char* created = R"({"message":"ok","note":{"id":9,"user_id":7,"title":"t",)"
                        R"("transcript":"kept words","created_at":"2026-12-17T09:00:00Z"}})";
  // The order matters: the resent note is the third request and takes the 201, and the list reply
  // goes to the GET after it.
  server.replyInTurn({{201, created}, {200, notesBody({1, 9})}});
  model->networkChanged(false);
  model->networkChanged(true);
  ASSERT_TRUE(
      pumpUntil([&] { return !model->library.waitingNotes && app.state->notes().size() == 2; }));
  // The retry carries the same key as the first try, which lets a server recognise both as one
  // note.
  EXPECT_EQ(server.requests()[2].header("idempotency-key"), "key-1");
  EXPECT_EQ(outbox->count(7), 0u);
  // The recording is now filed under id 9, which came from the server's reply, for user 7.
  EXPECT_TRUE(app.cache->hasAudio(9, 7));
}

// A take note the backend refuses is listed apart with the server's reason, not counted as
// waiting; "Try again" sends it again.
TEST_F(MainViewModelTest, ARefusedTakeNoteIsListedApartAndTriedAgainOnRequest) {
  app.state->setUser(user(7));
  outbox->add({"key-r", 7, R"({"transcript":"too long","title":"Long one"})", std::nullopt, "AUDIO",
               std::nullopt});
  // Atomic because the script below reads it while answering requests, off the test's thread.
  std::atomic<int> postStatus{422};
  // Replies are chosen by method and not by turn, so the test does not depend on how GETs and
  // POSTs interleave.
  server.script([&](const test::RecordingServer::Recorded& r) -> test::RecordingServer::Reply {
    if (r.method == "GET")
      return {200, notesBody({1})};
    if (postStatus == 422)
      return {422, R"({"error":"Transcript is too long"})"};
    return {201, R"({"message":"ok","note":{"id":9,"user_id":7,"title":"t",)"
                 R"("transcript":"too long","created_at":"2026-12-17T09:00:00Z"}})"};
  });
  model->appear();
  ASSERT_TRUE(pumpUntil([&] { return !model->library.setAsideNotes.empty(); }));
  // Title and transcript come from the stored request body, the reason from the "error" field of
  // the reply.
  EXPECT_EQ(
      model->library.setAsideNotes,
      (std::vector<SetAsideTakeNote>{{"key-r", "Long one", "too long", "Transcript is too long"}}));
  EXPECT_EQ(model->library.waitingNotes, std::nullopt);
  postStatus = 201;
  model->retrySetAsideNote("key-r");
  // The note leaves the refused list in the call itself, before any new answer, and counts as
  // waiting again.
  EXPECT_TRUE(model->library.setAsideNotes.empty()) << "waits again";
  ASSERT_TRUE(pumpUntil([&] { return outbox->count(7) == 0; }));
  EXPECT_TRUE(model->library.setAsideNotes.empty());
  EXPECT_EQ(model->library.waitingNotes, std::nullopt);
  EXPECT_TRUE(pumpUntil([&] { return app.cache->hasAudio(9, 7); }));
}

TEST_F(MainViewModelTest, AReplyAfterSignOutOrCancellationIsDropped) {
  app.state->setUser(user(7));
  app.state->setNotes({shellNote(5)});
  server.replyAlways({200, notesBody({1, 2}), "application/json", true});
  model->refreshNotes();
  ASSERT_TRUE(server.waitFor(1));
  // The held reply was asked for by user 7. Applying it now would replace user 8's note 9 with
  // another account's notes.
  app.state->setUser(user(8)); // another user signed in meanwhile
  app.state->setNotes({shellNote(9)});
  server.release();
  ASSERT_TRUE(pumpUntil([&] { return !model->library.isRefreshing; }));
  ASSERT_EQ(app.state->notes().size(), 1u);
  EXPECT_EQ(app.state->notes()[0].id, 9);
  // A dropped reply is neither a failure nor a success, so no error is shown and no refresh time
  // is set.
  EXPECT_FALSE(model->library.refreshError);
  EXPECT_FALSE(model->library.lastRefreshedAt);

  // Without a user nothing is fetched; after the content went away neither.
  app.state->setUser(std::nullopt);
  model->refreshNotes();
  app.state->setUser(user(8));
  // User 8 is signed in again before this, so it is the departure of the content alone that stops
  // the second refresh. The count still shows only the first GET.
  model->disappear();
  model->refreshNotes();
  EXPECT_FALSE(model->library.isRefreshing);
  EXPECT_EQ(gets(), 1u);
}

TEST_F(MainViewModelTest, DeleteSelectedNotesRemovesLocallyFirstThenAsksTheBackend) {
  app.state->setUser(user(7));
  app.state->setNotes({shellNote(1), shellNote(2), shellNote(3)});
  model->setSelectMode(true);
  model->setSelectedNoteIds({1, 3});
  // The open note is among those deleted, so its selection has to be cleared too.
  model->setSelectedNoteId(3);
  model->setShowDeleteConfirmation(true);
  model->deleteSelectedNotes();
  ASSERT_EQ(app.state->notes().size(), 1u);
  EXPECT_EQ(app.state->notes()[0].id, 2);
  EXPECT_FALSE(model->library.selectedNoteId);
  EXPECT_FALSE(model->library.isSelectMode);
  EXPECT_TRUE(model->library.selectedNoteIds.empty());
  // The notes are gone from the list at once, while the backend call waits for the executor and
  // then takes both ids together.
  EXPECT_TRUE(bulkDeletes.empty()); // started as a task
  clock.runPending();
  ASSERT_EQ(bulkDeletes.size(), 1u);
  EXPECT_EQ(bulkDeletes[0], (std::vector<int64_t>{1, 3}));
}

TEST(MainViewModelDelete, DeletingThePlayingNoteStopsPlaybackAndOthersDoNot) {
  ManualClock clock;
  TestAppState app{clock, "orv-main-playing"};
  ScriptedAudioPlayerFactory players;
  // The audio source answers inside the call, so one run of the clock is enough to make note 2 the
  // active one.
  NoteAudioPlaybackController player(
      [](int64_t, int64_t, NoteAudioPlaybackController::AudioReply reply) { reply("audio"); },
      players, clock);
  MainViewModel model({*app.state, clock, clock, {}, {}, {}, &player, nullptr, {}});
  app.state->setUser(user(7));
  app.state->setNotes({shellNote(1), shellNote(2)});
  player.toggle(2, 7);
  clock.runPending();
  ASSERT_EQ(player.activeNoteId.get(), 2);

  // The selected ids alone decide what is deleted; neither select mode nor the confirmation is
  // needed.
  model.setSelectedNoteIds({1});
  model.deleteSelectedNotes();
  EXPECT_EQ(player.activeNoteId.get(), 2); // another note: playback goes on
  model.setSelectedNoteIds({2});
  model.deleteSelectedNotes();
  EXPECT_EQ(player.activeNoteId.get(), std::nullopt);
  EXPECT_FALSE(player.isPlaying.get());
  EXPECT_TRUE(app.state->notes().empty());
}

TEST_F(MainViewModelTest, OpenMeetingNoteRevealsPresentNotesAndRefreshesForAbsentOnes) {
  app.state->setUser(user(7));
  app.state->setNotes({shellNote(1, "meeting"), shellNote(2)});
  model->appear();
  server.replyAlways({200, notesBody({1, 2})});
  ASSERT_TRUE(pumpUntil([&] { return gets() == 1 && !model->library.isRefreshing; }));
  model->setSearchText("query");

  // The note is present, so it is revealed without a GET and the search is cleared. It was a
  // meeting locally, but the refresh above returned it without a workflow, so it opens under
  // Notes.
  notices.post("openMeetingNote", 1);
  clock.runPending();
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::notes); // id 1 is no meeting now
  EXPECT_EQ(model->library.selectedNoteId, 1);
  EXPECT_EQ(model->library.searchText, "");
  EXPECT_EQ(gets(), 1u);

  // Absent: refresh first, then reveal whatever it brought.
  server.replyAlways({200,
                      R"({"notes":[{"id":44,"user_id":7,"title":"M","transcript":"x",)"
                      R"("workflow_type":"meeting","created_at":"2026-12-01T10:00:00Z"}]})",
                      "application/json", true});
  notices.post("openMeetingNote", 44);
  notices.post("openMeetingNote", "44"); // not a number: ignored
  clock.runPending();
  ASSERT_TRUE(server.waitFor(2));
  // The reply with note 44 is still held, so the earlier selection stays until the refresh
  // delivers it.
  EXPECT_EQ(model->library.selectedNoteId, 1);
  server.release();
  ASSERT_TRUE(pumpUntil([&] { return !model->library.isRefreshing; }));
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::meetingNotes);
  EXPECT_EQ(model->library.selectedNoteId, 44);

  // With a refresh running the note is revealed at once, before the refresh delivers it.
  server.replyAlways({200, notesBody({44, 45}), "application/json", true});
  notices.post("notesDidChange");
  clock.runPending();
  ASSERT_TRUE(server.waitFor(3));
  // Note 45 is not in the list yet, so its kind is unknown and it opens under Notes. The request
  // also marks a follow-up refresh, which is the fourth GET after those for appearing, for note 44
  // and for the change notice.
  notices.post("openMeetingNote", 45);
  clock.runPending();
  EXPECT_EQ(model->library.selectedNoteId, 45);
  EXPECT_EQ(app.state->selectedSidebarItem(), SidebarItem::notes);
  EXPECT_TRUE(model->refreshRequested);
  server.release();
  ASSERT_TRUE(pumpUntil([&] { return !model->library.isRefreshing; }));
  EXPECT_EQ(gets(), 4u);
}

TEST_F(MainViewModelTest, ASavedRecordingGoesToTheFrontAndClosesTheRecording) {
  app.state->setUser(user(7));
  app.state->setNotes({shellNote(1)});
  model->setShowRecording(true);
  // Adds the note to the state without a fetch; the cache receives the same order a little later,
  // on its own queue.
  model->recordingSaved(shellNote(9));
  EXPECT_FALSE(model->showRecording);
  ASSERT_EQ(app.state->notes().size(), 2u);
  EXPECT_EQ(app.state->notes()[0].id, 9);
  EXPECT_TRUE(pumpUntil([&] {
    auto saved = app.cache->loadNotes(7);
    return saved.size() == 2 && saved.front().id == 9;
  }));
}

} // namespace
} // namespace orv
