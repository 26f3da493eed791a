/*
 * Runs AppState over scripted doubles and checks what it leaves in the settings, the notes cache,
 * the token store and the agent notes bridge. A typical test calls make(), triggers an action,
 * answers the request that the scripted backend has recorded, and then runs the manual clock,
 * which plays the main queue and delivers the answer. Settings, cache and tokens outlive a make(),
 * so a second call in one test acts as the next launch of the app. The last test leaves the
 * scripted backend aside and sends a real HTTP request through the container's client to a small
 * loopback server.
 */
#include "app/state/AppState.h"
#include "app/backend/APIClient.h"
#include "app/backend/MessageResponse.h"
#include "app/backend/NetworkError.h"
#include "app/notices/PillPromptController.h"
#include "app/shell/DIContainer.h"
#include "app/shell/MainViewModel.h"
#include "app/state/AccountLoadFailure.h"
#include "app/state/EmailVerificationState.h"
#include "app/state/ProfileImageCodec.h"

#include "app/testkit/ShellDoubles.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/ManualClock.h"
#include "platform/keychain/ScriptedSecretStore.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

namespace fs = std::filesystem;
using namespace orv;
using namespace orv::testing;

namespace {

// An `onboarded` left out stays absent, which is not the same as false: several tests depend on
// the difference. The e-mail flag and the deadline are left unset too.
User user(int64_t id, std::optional<bool> onboarded = std::nullopt) {
  User u;
  u.id = id;
  u.email = "user" + std::to_string(id) + "@example.com";
  u.name = "User " + std::to_string(id);
  u.onboardingComplete = onboarded;
  return u;
}

// The fields follow from the two ids, so two calls with the same arguments give equal notes and
// can be compared whole.
Note note(int64_t id, int64_t userId) {
  Note n;
  n.id = id;
  n.userId = userId;
  n.title = "T" + std::to_string(id);
  n.transcript = "raw " + std::to_string(id);
  n.createdAt = "2026-01-01T00:00:00Z";
  return n;
}

std::vector<uint8_t> pngOf(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  // QImage leaves new pixels uninitialised, so they are filled before encoding.
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

class AppStateTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test's name together give each test its own folder, even when test
    // programs run side by side.
    dir = fs::temp_directory_path() /
          ("orv-appstate-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    settings = std::make_unique<SettingsStore>(dir / "settings.json");
    cache = std::make_unique<NotesCacheManager>(dir / "OrvindleMac", keys);
    AgentNotesConnection::Options options;
    options.connectionFile = dir / "Agent Connection" / "connection.json";
    // The manual clock serves as both main queue and timer source, so what the bridge schedules
    // waits until a test runs or advances the clock.
    options.main = &clock;
    options.timers = &clock;
    bridge = std::make_unique<AgentNotesConnection>(*settings, options);
    Log::setSink([this](const std::string& l) { lines.push_back(l); });
  }
  void TearDown() override {
    // The state goes first because it holds references to the settings, cache and bridge. The log
    // sink captures the fixture and has to be taken out before `lines` is gone.
    state.reset();
    cache.reset();
    Log::setSink({});
    fs::remove_all(dir);
  }
  // Replaces the current state. The new one is built before the old one is destroyed, so both
  // exist for a moment, and a reference from an earlier call dangles afterwards.
  AppState& make(AppState::ReplayOwners owners = {}) {
    state = std::make_unique<AppState>(
        AppState::Dependencies{*settings, *cache, tokens, backend, *bridge, &appearance, clock},
        owners);
    return *state;
  }
  std::vector<Note> cachedNotes(int64_t userId) {
    // Cache writes run on a queue; waiting for it makes the read see writes asked for just before.
    cache->queue().sync();
    return cache->loadNotes(userId);
  }

  fs::path dir;
  ManualClock clock;
  MemoryKeyStore keys;
  MemoryTokenStore tokens;
  // The state refers to this object, so `backend = {}` empties the recorded requests and waiting
  // replies without a new state being needed.
  ScriptedAccountBackend backend;
  RecordingAppearance appearance;
  std::unique_ptr<SettingsStore> settings;
  std::unique_ptr<NotesCacheManager> cache;
  std::unique_ptr<AgentNotesConnection> bridge;
  std::unique_ptr<AppState> state;
  std::vector<std::string> lines;
};

} // namespace

TEST_F(AppStateTest, MirrorsTheAccountIntoSettings) {
  auto& s = make();
  struct Case {
    const char* what;
    std::function<void(User&)> edit;
    bool onboarding, verified;
    // Seconds since 1970. 2026-03-05 14:07:00 UTC is 1772719620, and the fraction .250 is kept as
    // .25. In the offset case 03:07 on the 6th at +13:00 is 14:07 UTC on the 5th, so it gives the
    // same whole number.
    std::optional<double> deadline;
  } cases[] = {
      {"absent flags count as true", [](User&) {}, true, true, std::nullopt},
      {"explicit false", [](User& u) { u.onboardingComplete = false, u.emailVerified = false; },
       false, false, std::nullopt},
      {"deadline with fraction",
       [](User& u) { u.emailVerificationDeadline = "2026-03-05T14:07:00.250Z"; }, true, true,
       1772719620.25},
      {"deadline without fraction, with offset",
       [](User& u) { u.emailVerificationDeadline = "2026-03-06T03:07:00+13:00"; }, true, true,
       1772719620.0},
      {"a date alone is no deadline", [](User& u) { u.emailVerificationDeadline = "2026-03-05"; },
       true, true, std::nullopt},
  };
  for (const auto& c : cases) {
    settings->set("currentUserVerificationDeadline", 1.0); // must be replaced or removed
    User u = user(5);
    c.edit(u);
    s.setUser(u);
    EXPECT_EQ(settings->integer("currentUserId"), 5) << c.what;
    EXPECT_EQ(settings->boolean("currentUserOnboardingComplete"), c.onboarding) << c.what;
    EXPECT_EQ(settings->boolean("currentUserEmailVerified"), c.verified) << c.what;
    EXPECT_EQ(settings->number("currentUserVerificationDeadline"), c.deadline) << c.what;
  }
  EXPECT_EQ(settings->string("userName"), "User 5");
  // The id moves on to 6 while the stored name stays "User 5": an empty and an absent name are
  // treated alike.
  User nameless = user(6);
  nameless.name = "";
  s.setUser(nameless);
  EXPECT_EQ(settings->string("userName"), "User 5"); // an empty name leaves the old one
  nameless.name.reset();
  s.setUser(nameless);
  EXPECT_EQ(settings->string("userName"), "User 5");
}

TEST_F(AppStateTest, SignOutRemovesTheListedKeysAndTheUsersCache) {
  auto& s = make();
  tokens.token = "tok";
  s.establishSession(user(3));
  s.setNotes({note(1, 3)});
  EXPECT_EQ(cachedNotes(3).size(), 1u);
  bool saved = false;
  cache->saveAudio("a", 1, 3, [&](bool ok) { saved = ok; });
  // The callback sets `saved` from the cache's queue without the clock being run, so waiting for
  // the queue is enough before the flag is read.
  cache->queue().sync();
  ASSERT_TRUE(saved);
  for (const char* key : {"signupEmail", "globalHotkeyEnabled"})
    settings->set(key, std::string("x"));
  settings->set("userProfileImage", SettingsStore::Bytes{pngOf(2, 2)});
  // The theme and the sidebar choice belong to the app and not to the account; they are set here
  // to show below that a sign-out keeps them.
  s.setThemePreference(ThemePreference::light);
  s.setSelectedSidebarItem(SidebarItem::notes);

  s.signOut();
  EXPECT_FALSE(s.user());
  EXPECT_FALSE(s.isAuthenticated());
  EXPECT_TRUE(s.notes().empty());
  EXPECT_FALSE(s.profileImage());
  EXPECT_FALSE(tokens.token);
  for (const char* key : {"signupEmail", "userProfileImage", "globalHotkeyEnabled", "currentUserId",
                          "currentUserOnboardingComplete", "currentUserEmailVerified",
                          "currentUserVerificationDeadline"})
    EXPECT_FALSE(settings->contains(key)) << key;
  EXPECT_EQ(settings->string("userName"), "User 3");
  EXPECT_EQ(settings->string("themePreference"), "light");
  EXPECT_EQ(s.selectedSidebarItem(), SidebarItem::notes);
  // Looked up with no wait for the queue and no clock run: the notes file has to be gone by the
  // time signOut() returns.
  EXPECT_FALSE(fs::exists(dir / "OrvindleMac" / "notes_cache_3.enc"));
  EXPECT_FALSE(cache->hasAudio(1, 3));

  // Without a user it still clears the rest and touches no cache file.
  cache->saveNotes({note(9, 4)}, 4);
  tokens.token = "again";
  // Signed in but with no user, as after a launch where the account could not be loaded. There is
  // no id to say whose cache to remove, so the file of user 4 stays.
  s.setIsAuthenticated(true);
  s.signOut();
  cache->queue().sync();
  EXPECT_FALSE(tokens.token);
  EXPECT_TRUE(fs::exists(dir / "OrvindleMac" / "notes_cache_4.enc"));
}

TEST_F(AppStateTest, ThemeReadsUnknownTextAsDarkAndAppliesEveryChange) {
  // The match is exact: "Light" with a capital is as unknown as "purple". The stored text is read
  // when the state is built, hence a new state for each value.
  for (const char* stored : {"Light", "", "purple"}) {
    settings->set("themePreference", std::string(stored));
    EXPECT_EQ(make().themePreference(), ThemePreference::dark) << stored;
  }
  settings->remove("themePreference");
  auto& s = make();
  EXPECT_EQ(s.themePreference(), ThemePreference::dark);
  EXPECT_EQ(settings->boolean("isReplayingOnboarding"), false);
  // Building the state may already have applied a theme; clearing the list leaves just the change
  // made next.
  appearance.applied.clear();
  s.setThemePreference(ThemePreference::system);
  EXPECT_EQ(settings->string("themePreference"), "system");
  EXPECT_EQ(appearance.applied, std::vector{ThemePreference::system});

  int redraws = 0;
  s.observe([&] { ++redraws; });
  appearance.systemChanged(); // the desktop switched between light and dark
  // The redraw is queued on the main queue, so observers hear of the desktop's change only once
  // the clock runs.
  clock.runPending();
  EXPECT_EQ(redraws, 1);
  s.setThemePreference(ThemePreference::dark);
  // Setting the theme may redraw by itself, so the count starts again and the check below sees the
  // desktop's signal alone.
  redraws = 0;
  appearance.systemChanged();
  clock.runPending();
  EXPECT_EQ(redraws, 0); // a fixed theme ignores the desktop
}

// A table of launches. A refused token is the one reply that removes the stored token; other
// failures keep the person signed in without a user, so a server that is down does not sign anyone
// out. A reply that says "not authenticated" wins over the user it carries.
TEST_F(AppStateTest, RestoreOutcomes) {
  struct Case {
    const char* what;
    std::optional<std::string> token, legacyToken;
    std::optional<BackendResult<UserResponse>> reply; // nothing: no request expected
    bool authenticated, hasUser, tokenKept;
  } cases[] = {
      {"no token", std::nullopt, std::nullopt, std::nullopt, false, false, false},
      {"valid token", "t", std::nullopt, UserResponse{user(8, true), true, {}}, true, true, true},
      {"legacy token moved", std::nullopt, "t", UserResponse{user(8), true, {}}, true, true, true},
      {"not authenticated", "t", std::nullopt, UserResponse{user(8), false, {}}, false, false,
       true},
      {"no user", "t", std::nullopt, UserResponse{std::nullopt, true, {}}, false, false, true},
      {"unauthorized", "t", std::nullopt, BackendFailure{BackendFailure::Kind::unauthorized, "401"},
       false, false, false},
      {"other failure", "t", std::nullopt, BackendFailure{BackendFailure::Kind::other, "down"},
       true, false, true},
  };
  // Saved for user 8, the id used in the replies, so a restore that yields a user finds one note
  // to load.
  cache->saveNotes({note(1, 8)}, 8);
  cache->queue().sync();
  for (const auto& c : cases) {
    // In the legacy case the current slot starts empty, so the later check that a token is kept
    // proves that it was moved there.
    tokens.token = c.token, tokens.legacyToken = c.legacyToken;
    backend = {};
    auto& s = make();
    bool done = false;
    s.restoreSession([&] { done = true; });
    // With no token the callback comes within restoreSession() itself, with no request and no
    // clock run.
    if (!c.reply) {
      EXPECT_TRUE(done) << c.what;
      EXPECT_TRUE(backend.requests.empty()) << c.what;
    } else {
      ASSERT_EQ(backend.requests, std::vector<std::string>{"me"}) << c.what;
      backend.me.front()(*c.reply);
      EXPECT_FALSE(done) << c.what; // applied on the main queue
      clock.runPending();
      EXPECT_TRUE(done) << c.what;
    }
    EXPECT_EQ(s.isAuthenticated(), c.authenticated) << c.what;
    EXPECT_EQ(s.user().has_value(), c.hasUser) << c.what;
    EXPECT_EQ(tokens.token.has_value(), c.tokenKept) << c.what;
    if (c.hasUser) {
      EXPECT_EQ(s.notes().size(), 1u) << c.what; // cached notes loaded
      // The photo is asked for after the account is known, so it is the last request, behind "me".
      EXPECT_EQ(backend.requests.back(), "profile-image") << c.what;
    } else {
      EXPECT_TRUE(s.notes().empty()) << c.what;
    }
  }
}

// The settings name someone as signed in, yet the session is not there: the start says why on
// the sign-in screen. A locked keyring is no sign-out: nothing is removed, and the session is
// restored by itself once it opens; a session the keyring does not hold is said as such.
TEST_F(AppStateTest, AStartThatCannotFindTheNamedSessionSaysWhy) {
  settings->set("lastKnownUserEmail", std::string("ann@example.com"));
  settings->set("currentUserId", int64_t(8));
  // No token is stored and the keyring is open, so the session is truly missing and the reason is
  // `notKept`.
  auto& lost = make();
  lost.restoreSession([] {});
  EXPECT_FALSE(lost.isAuthenticated());
  ASSERT_TRUE(lost.signInReason());
  EXPECT_EQ(lost.signInReason()->kind, SignInReason::Kind::notKept);
  EXPECT_NE(lost.signInReason()->text().find("for ann@example.com was not kept"), std::string::npos)
      << lost.signInReason()->text();
  EXPECT_TRUE(backend.requests.empty());

  // Now the token exists but cannot be read. That must be told apart from a missing one, or a
  // locked keyring would look like a lost session.
  tokens.token = "t";
  tokens.locked = true;
  backend = {};
  auto& s = make();
  s.restoreSession([] {});
  EXPECT_FALSE(s.isAuthenticated());
  ASSERT_TRUE(s.signInReason());
  EXPECT_EQ(s.signInReason()->kind, SignInReason::Kind::keyringLocked);
  EXPECT_NE(s.signInReason()->text().find("keyring is locked"), std::string::npos);
  EXPECT_TRUE(backend.requests.empty());
  // One pace is the wait between two looks at the keyring. The first look finds it still locked
  // and sends nothing; after the unlocking, the next one sends the "me" request without a new call
  // to restoreSession().
  clock.advanceSeconds(AppState::keyringPace);
  EXPECT_TRUE(backend.requests.empty()) << "still locked";
  // No removal was even tried, so the token is still there when the keyring opens.
  EXPECT_EQ(tokens.removals, 0);
  EXPECT_EQ(settings->string("lastKnownUserEmail"), "ann@example.com");

  tokens.locked = false;
  clock.advanceSeconds(AppState::keyringPace);
  ASSERT_EQ(backend.requests, std::vector<std::string>{"me"});
  backend.me.front()(UserResponse{user(8, true), true, {}});
  clock.runPending();
  EXPECT_TRUE(s.isAuthenticated());
  EXPECT_FALSE(s.signInReason());

  // Signed out while the keyring is locked: it keeps its copy of the session, which no later
  // start may use; the next start that can removes it.
  tokens.locked = true;
  // The token cannot be removed now, so the sign-out leaves a note in the settings under
  // `tokenRemovalPendingKey`. The next start acts on that note before it would use the token, and
  // then clears it.
  s.signOut();
  EXPECT_TRUE(tokens.token.has_value()) << "the keyring could not remove it";
  tokens.locked = false;
  backend = {};
  auto& after = make();
  after.restoreSession([] {});
  EXPECT_FALSE(after.isAuthenticated());
  EXPECT_TRUE(backend.requests.empty()) << "the removed session is never sent";
  EXPECT_FALSE(tokens.token.has_value());
  EXPECT_FALSE(settings->boolValue(AppState::tokenRemovalPendingKey));

  // Nobody named (signed out above): the first start, with no reason.
  tokens.token.reset();
  EXPECT_FALSE(settings->string("lastKnownUserEmail"));
  auto& fresh = make();
  fresh.restoreSession([] {});
  // With no e-mail in the settings nobody was expected to be signed in, so the missing token needs
  // no explanation.
  EXPECT_FALSE(fresh.signInReason());
}

TEST_F(AppStateTest, ARestoreWithoutAnAnswerKeepsWhyAndACheckAgainLoadsTheAccount) {
  using Kind = BackendFailure::Kind;
  // `atLaunch` answers the restore and `said` is the reason it must leave; `again` answers the
  // recheck and `still` is the reason left after that. The latest failure replaces the earlier
  // one: `refused` at launch turns into `unreachable` if the recheck gets no answer. A refused
  // token signs out and leaves no reason, since there is no account left to load.
  struct Case {
    const char* what;
    BackendFailure atLaunch;
    AccountLoadFailure::Kind said;
    BackendResult<UserResponse> again;
    bool signedIn, hasUser, tokenKept;
    std::optional<AccountLoadFailure::Kind> still;
  } cases[] = {
      {"server back",
       {Kind::unreachable, "Could not connect to the server."},
       AccountLoadFailure::Kind::unreachable,
       UserResponse{user(8, true), true, {}},
       true,
       true,
       true,
       std::nullopt},
      {"still down",
       {Kind::unreachable, "The request timed out."},
       AccountLoadFailure::Kind::unreachable,
       BackendFailure{Kind::unreachable, "Could not connect to the server."},
       true,
       false,
       true,
       AccountLoadFailure::Kind::unreachable},
      {"an error answer, then none",
       {Kind::other, "Server error (Error 500)."},
       AccountLoadFailure::Kind::refused,
       BackendFailure{Kind::unreachable, "timed out"},
       true,
       false,
       true,
       AccountLoadFailure::Kind::unreachable},
      {"token refused",
       {Kind::unreachable, "Could not connect to the server."},
       AccountLoadFailure::Kind::unreachable,
       BackendFailure{Kind::unauthorized, "401"},
       false,
       false,
       false,
       std::nullopt},
  };
  for (const auto& c : cases) {
    tokens.token = "t";
    backend = {};
    auto& s = make();
    s.restoreSession([] {});
    backend.me.front()(c.atLaunch);
    clock.runPending();
    ASSERT_TRUE(s.isAuthenticated()) << c.what;
    ASSERT_TRUE(s.accountLoadFailure()) << c.what;
    EXPECT_EQ(s.accountLoadFailure()->kind, c.said) << c.what;

    // Two asks while the check runs share one request.
    int done = 0;
    s.recheckSession([&] { ++done; });
    s.recheckSession([&] { ++done; });
    EXPECT_TRUE(s.isCheckingSession()) << c.what;
    // One request from the launch and one from the recheck; a third would mean that the second ask
    // was not joined to the first. The launch's reply is at the front and the recheck's at the
    // back.
    ASSERT_EQ(backend.me.size(), 2u) << c.what;
    backend.me.back()(c.again);
    clock.runPending();
    // Sharing the request must not lose a caller: both callbacks run when the single answer
    // arrives.
    EXPECT_EQ(done, 2) << c.what;
    EXPECT_FALSE(s.isCheckingSession()) << c.what;
    EXPECT_EQ(s.isAuthenticated(), c.signedIn) << c.what;
    EXPECT_EQ(s.user().has_value(), c.hasUser) << c.what;
    EXPECT_EQ(tokens.token.has_value(), c.tokenKept) << c.what;
    EXPECT_EQ(s.accountLoadFailure().has_value(), c.still.has_value()) << c.what;
    // An EXPECT does not stop the test, so the reason is checked again before it is followed.
    if (c.still && s.accountLoadFailure())
      EXPECT_EQ(s.accountLoadFailure()->kind, *c.still) << c.what;
  }

  // Signed in with an account, or signed out: nothing to check, nothing sent.
  backend = {};
  auto& s = make();
  bool done = false;
  s.recheckSession([&] { done = true; });
  EXPECT_TRUE(done);
  s.establishSession(user(3));
  // Establishing the session may send requests of its own; they are dropped so that the last check
  // sees the recheck alone.
  backend = {};
  done = false;
  s.recheckSession([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_TRUE(backend.me.empty());
}

// With the backend out of reach at the next start, the avatar keeps the account's letter.
TEST_F(AppStateTest, WithoutTheAccountRecordTheLastKnownUserStandsInForTheAvatar) {
  User ada = user(8, true);
  ada.name = "Ada Lovelace";
  // Establishing the session leaves the id, e-mail and name in the settings, which is all the next
  // state has to go on when the account does not load.
  make().establishSession(ada);
  EXPECT_EQ(MainViewModel::avatarInitial(state->lastKnownUser()), "A");

  tokens.token = "t";
  backend = {};
  auto& s = make();
  s.restoreSession([] {});
  backend.me.front()(BackendFailure{BackendFailure::Kind::unreachable, "Could not connect."});
  clock.runPending();
  ASSERT_TRUE(s.isAuthenticated());
  EXPECT_FALSE(s.user());
  ASSERT_TRUE(s.lastKnownUser());
  EXPECT_EQ(s.lastKnownUser()->id, 8);
  EXPECT_EQ(s.lastKnownUser()->email, "user8@example.com");
  EXPECT_EQ(MainViewModel::avatarInitial(s.lastKnownUser()), "A");

  // Signed out, nobody is known.
  s.signOut();
  EXPECT_FALSE(s.lastKnownUser());
  // A new state reads the settings afresh, so this shows that the sign-out removed the stored
  // identity and not just the copy in memory.
  EXPECT_FALSE(make().lastKnownUser());
}

TEST(AccountLoadFailureTexts, NoAnswerSaysTheServerCannotBeReachedAnErrorAnswerSaysWhat) {
  auto unreachable =
      AccountLoadFailure::of({BackendFailure::Kind::unreachable, "Could not connect."});
  EXPECT_EQ(unreachable.title(), "Can't reach the server");
  EXPECT_NE(unreachable.message().find("can't reach its server"), std::string::npos);
  EXPECT_NE(unreachable.accountLine().find("Can't reach the server"), std::string::npos);
  auto refused =
      AccountLoadFailure::of({BackendFailure::Kind::other, "Invalid response from server"});
  // Failures of kind `other` become `refused`: the server did answer, so its own text is worth
  // showing, and the line closes it with a full stop.
  EXPECT_EQ(refused.kind, AccountLoadFailure::Kind::refused);
  EXPECT_EQ(refused.accountLine(),
            "The server couldn't load your account: Invalid response from server.");
  EXPECT_NE(refused.message().find("Invalid response from server."), std::string::npos);
}

TEST_F(AppStateTest, UpdateUserNeverUndoesFinishedOnboarding) {
  auto& s = make();
  s.setUser(user(1, true));
  s.updateUser(user(1, false));
  EXPECT_EQ(s.user()->onboardingComplete, true);
  // setUser() replaces the record outright, so the flag goes from true back to absent.
  // updateUser() then takes the false, since it holds on to a true value but not to an absent one.
  s.setUser(user(1));
  s.updateUser(user(1, false));
  EXPECT_EQ(s.user()->onboardingComplete, false);
}

TEST_F(AppStateTest, NoteEditsRewriteTheCacheOnlyWhenTheyChangeSomething) {
  auto& s = make();
  s.setUser(user(2));
  // Note 1 is in the list twice on purpose, to show that a removal by id takes out both copies.
  s.setNotes({note(1, 2), note(2, 2), note(1, 2)});
  s.replaceNote(note(42, 2)); // not in the list: nothing written
  cache->queue().sync();
  EXPECT_EQ(cachedNotes(2).size(), 3u);
  s.removeNote(1); // both copies go
  EXPECT_EQ(s.notes(), std::vector<Note>{note(2, 2)});
  EXPECT_EQ(cachedNotes(2), s.notes());
  auto changed = note(2, 2);
  changed.title = "new";
  s.replaceNote(changed);
  EXPECT_EQ(cachedNotes(2)[0].title, "new");

  // The cache now holds something other than the list in memory. Loading it must not replace the
  // list, or an edit made in this session would be lost to older data.
  cache->saveNotes({note(7, 2)}, 2);
  s.loadCachedNotes(); // notes already present: unchanged
  EXPECT_EQ(s.notes()[0].title, "new");
}

TEST_F(AppStateTest, ProfilePhotoFromTheBackendAndFromThePicker) {
  auto& s = make();
  auto png = pngOf(4, 3);
  std::string base64 =
      QByteArray(reinterpret_cast<const char*>(png.data()), png.size()).toBase64().toStdString();
  s.refreshProfileImage();
  backend.photo.front()(ProfileImageResponse{true, "data:image/png;base64," + base64});
  clock.runPending();
  ASSERT_TRUE(s.profileImage());
  EXPECT_EQ(s.profileImage()->width, 4);
  // The backend's bytes are stored as they came, not encoded again.
  EXPECT_EQ(settings->bytes("userProfileImage")->data, png);

  // Replies that must leave the earlier photo alone: a data URL without the base64 marker, text
  // that is not valid base64, valid base64 that is no image, and a failed request. Trouble with
  // one sync is no reason to drop a good picture.
  struct Case {
    const char* what;
    BackendResult<ProfileImageResponse> reply;
  } keeps[] = {
      {"no marker", ProfileImageResponse{true, "data:image/png," + base64}},
      {"bad base64", ProfileImageResponse{true, "data:image/png;base64,@@@="}},
      {"not an image", ProfileImageResponse{true, "data:image/png;base64,aGVsbG8="}},
      {"request failed", BackendFailure{BackendFailure::Kind::other, "offline"}},
  };
  for (auto& c : keeps) {
    // Old callbacks are cleared so that front() is the request just made.
    backend.photo.clear();
    s.refreshProfileImage();
    backend.photo.front()(c.reply);
    clock.runPending();
    EXPECT_TRUE(s.profileImage()) << c.what;
    EXPECT_TRUE(settings->contains("userProfileImage")) << c.what;
  }
  EXPECT_EQ(lines.back(), "[ProfileSync] Failed to sync profile image: offline");

  backend.photo.clear();
  s.refreshProfileImage();
  // The flag decides, not the data: with false the photo goes from memory and settings, although
  // the reply carries a valid picture.
  backend.photo.front()(ProfileImageResponse{false, "data:image/png;base64," + base64});
  clock.runPending();
  EXPECT_FALSE(s.profileImage());
  EXPECT_FALSE(settings->contains("userProfileImage"));

  ASSERT_TRUE(s.setProfileImage(pngOf(1000, 500)));
  // A picked photo is brought to a 512 by 512 square, here from 1000 by 500, and the stored PNG
  // has that same size. This differs from a photo sent by the backend, which keeps its own size.
  EXPECT_EQ(s.profileImage()->width, 512);
  EXPECT_EQ(s.profileImage()->height, 512);
  QImage stored;
  auto bytes = settings->bytes("userProfileImage")->data;
  ASSERT_TRUE(stored.loadFromData(bytes.data(), int(bytes.size()), "PNG"));
  EXPECT_EQ(stored.size(), QSize(512, 512));
  // Bytes that are no picture are refused through the return value.
  EXPECT_FALSE(s.setProfileImage({1, 2, 3}));
  // A picture that declares a huge size is refused before it is decoded.
  EXPECT_FALSE(ProfileImageCodec::decode(pngOf(9000, 1)));
}

TEST_F(AppStateTest, NotesProviderServesOnlyTheAccountItWasMadeFor) {
  auto& s = make();
  // The owner key names the account that enabled the bridge. It is set before the session is
  // established, because that is when the two ids are compared.
  settings->set(AgentNotesConnection::ownerKey, int64_t{7});
  s.establishSession(user(7));
  // Enabled before for this same account: the bridge starts again by itself.
  EXPECT_EQ(bridge->status(), "Starting connection…");
  ASSERT_TRUE(cache->saveNoteSource({"Mail", std::nullopt, std::nullopt}, 1, 7));
  // The provider is held on to across the change of account below, as a caller with a request
  // under way might do.
  auto provider = bridge->fetchNotes();
  std::optional<AgentNotesConnection::ProviderResult> result;
  provider([&](auto r) { result = r; });
  clock.runPending();
  ASSERT_EQ(backend.requests.back(), "notes");
  auto mine = note(1, 7);
  // Present but empty, which counts as the note's text: the expected note carries an empty string
  // and not the transcript "raw 1".
  mine.enhancedText = "";
  // Note 2 belongs to user 99, so it is filtered out even though the backend returned it for this
  // account.
  backend.notes.front()(std::vector<Note>{mine, note(2, 99)});
  clock.runPending();
  ASSERT_TRUE(result);
  auto& served = std::get<std::vector<AgentReadableNote>>(*result);
  ASSERT_EQ(served.size(), 1u);
  EXPECT_EQ(served[0], (AgentReadableNote{1, "T1", "", "2026-01-01T00:00:00Z"}));

  // After a change of account the old provider refuses without a request.
  s.setUser(user(8));
  EXPECT_FALSE(settings->contains(AgentNotesConnection::ownerKey));
  // Counted after the change of account, which may send requests itself, so that a difference can
  // come from the provider alone.
  auto before = backend.requests.size();
  result.reset();
  provider([&](auto r) { result = r; });
  clock.runPending();
  EXPECT_EQ(backend.requests.size(), before);
  EXPECT_EQ(std::get<AgentNotesConnection::ProviderError>(*result).code, 401);
  EXPECT_EQ(std::get<AgentNotesConnection::ProviderError>(*result).domain, "Orvindle.AgentNotes");

  s.signOut();
  EXPECT_FALSE(bridge->isEnabled());
}

TEST_F(AppStateTest, ReplayGate) {
  // The owners are a list of e-mail addresses and one name. The test opens the gate in four
  // separate ways, by the setting, the name, the e-mail and the admin flag, and undoes each of the
  // first three before the next, so no check passes thanks to an earlier one.
  auto& s = make({{"owner@example.com"}, "ada"});
  EXPECT_FALSE(s.canReplayOnboarding());
  settings->set("enableReplayOnboarding", true);
  EXPECT_TRUE(s.canReplayOnboarding());
  settings->remove("enableReplayOnboarding");
  // Letter case is ignored but the whole name has to match: "ADA" equals "ada", while "Ada
  // Lovelace" does not.
  settings->set("userName", std::string("ADA"));
  EXPECT_TRUE(s.canReplayOnboarding());
  settings->set("userName", std::string("Ada Lovelace"));
  EXPECT_FALSE(s.canReplayOnboarding());
  settings->set("signupEmail", std::string("Owner@Example.com"));
  EXPECT_TRUE(s.canReplayOnboarding());
  settings->remove("signupEmail");
  User admin = user(1);
  admin.isAdmin = true;
  // This also sets the stored name to "User 1", which is no owner's name, so the admin flag alone
  // opens the gate.
  s.setUser(admin);
  EXPECT_TRUE(s.canReplayOnboarding());
}

namespace {
// A one-shot HTTP server on 127.0.0.1 that answers its first request with `reply`.
class OneReplyServer {
public:
  // The address leaves the port at 0, so the kernel picks a free one and getsockname() reads it
  // back. If a step fails the constructor returns early: `port` stays 0, which the test checks,
  // and no thread is started.
  explicit OneReplyServer(std::string reply) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), size) != 0 ||
        ::listen(listener_, 1) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &size) != 0)
      return;
    port = ntohs(addr.sin_port);
    // The reply is moved into the thread's lambda, so the thread owns the text it sends.
    thread_ = std::thread([this, reply = std::move(reply)] {
      int c = ::accept(listener_, nullptr, nullptr);
      if (c < 0)
        return;
      std::string seen;
      char buffer[4096];
      // Reads up to the blank line that ends the headers. The search runs over everything
      // received, since that mark may be split between two reads. The request's body is not waited
      // for.
      while (seen.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
        if (n <= 0)
          break;
        seen.append(buffer, size_t(n));
      }
      (void)!::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(c);
    });
  }
  // The shutdown comes first because it wakes a thread still waiting in accept(); without it the
  // join would hang if no client ever connected. The socket is closed after the join, so its
  // number cannot be reused while the thread still holds it.
  ~OneReplyServer() {
    ::shutdown(listener_, SHUT_RDWR);
    // There is no thread to join when the constructor gave up early.
    if (thread_.joinable())
      thread_.join();
    ::close(listener_);
  }
  int port = 0;

private:
  int listener_ = -1;
  std::thread thread_;
};
} // namespace

// The container's backend client brings the verification prompt forward for a 403 carrying the
// verification code, whichever endpoint answered: once, on the main executor, and the call still
// fails with the backend's text.
TEST_F(AppStateTest, VerificationReplyToTheContainersClientPromptsOnceOnTheMainExecutor) {
  // The container's services reach for the user's folders and secrets: keep them in the test's.
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
    ::setenv(name, (dir / name).c_str(), 1);
  ScriptedSecretStore secrets;
  SecretStore::installShared(&secrets);
  MainExecutor::install(&clock);
  // Undoes both installs even when an ASSERT leaves the test early. It is declared after `secrets`
  // and so destroyed before it, which means the shared pointer never outlives the store.
  struct Restore {
    ~Restore() {
      MainExecutor::install(nullptr);
      SecretStore::installShared(nullptr);
    }
  } restore;

  auto& s = make();
  User u = user(1);
  u.emailVerified = false;
  s.setUser(u);
  auto& prompt = PillPromptController::shared();
  // The prompt controller is shared by the whole process while the state lives for one test, hence
  // the clearAppState() at the end.
  prompt.setAppState(s);
  ASSERT_FALSE(prompt.current());

  const std::string body = R"({"error":"Verify your e-mail","code":"EMAIL_VERIFICATION_REQUIRED"})";
  OneReplyServer server("HTTP/1.1 403 Forbidden\r\nContent-Type: application/json\r\n"
                        "Content-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
  ASSERT_GT(server.port, 0);
  HttpRequest request;
  request.method = "POST";
  // A logout has nothing to do with verification; any endpoint will do, because it is the code in
  // the reply that counts.
  request.url = "http://127.0.0.1:" + std::to_string(server.port) + "/api/auth/logout";
  request.setHeader("Accept", "application/json");
  // The answer arrives on another thread, so it is passed over through a promise. The value is
  // kept if it comes before get_future() is called.
  std::promise<Outcome<MessageResponse>> done;
  DIContainer::shared().apiClient().perform<MessageResponse>(
      request, {}, [&](Outcome<MessageResponse> r) { done.set_value(std::move(r)); });
  auto future = done.get_future();
  // This waits in real time: the manual clock has no hold over a real socket, and the limit keeps
  // a lost reply from hanging the test.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  auto r = future.get();
  ASSERT_TRUE(r.failedWith<NetworkError>());
  EXPECT_EQ(APIClient::describe(r.error()), "Verify your e-mail");

  EXPECT_FALSE(prompt.current()) << "nothing runs off the main executor";
  // The client has queued the prompt on the main executor, which is the manual clock here, so it
  // appears when the clock runs.
  clock.runPending();
  ASSERT_TRUE(prompt.current());
  // The user has no verification deadline, so none can have passed.
  EXPECT_FALSE(prompt.current()->deadlinePassed);
  prompt.clearAppState();
}
