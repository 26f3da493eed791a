/*
 * Keeps the signed-in account in memory, mirrors it into the settings and tells the observers
 * about changes. checkSession() reads the stored token and asks the backend whose it is; the
 * answer leads to establishSession(), to a session without an account record, or to the token's
 * removal. Backend replies are posted to the main executor before they touch the state, and reach
 * it through the weak side of `alive_`, which expires with the state. Order matters where setters
 * are chained, as in establishSession() and signOut(), because each setter runs its own effects
 * and observers at once.
 */
#include "app/state/AppState.h"

#include "app/state/EmailVerificationState.h"
#include "app/state/ProfileImageCodec.h"
#include "base/InternetDateTime.h"
#include "base/Log.h"
#include "base/WeakOwner.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace orv {
namespace {

constexpr const char* agentNotesDomain = "Orvindle.AgentNotes";

std::string lower(std::string s) {
  // std::tolower is undefined for negative values other than EOF, so each character goes in as an
  // unsigned char.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Strict Base64: the standard alphabet, padded, nothing else.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text) {
  // Base64 comes in groups of four characters, so another length is refused at once. An empty text
  // passes and gives an empty vector, not nullopt.
  if (text.size() % 4 != 0)
    return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z')
      return c - 'A';
    if (c >= 'a' && c <= 'z')
      return c - 'a' + 26;
    if (c >= '0' && c <= '9')
      return c - '0' + 52;
    if (c == '+')
      return 62;
    if (c == '/')
      return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding is accepted only in the last two places of the final group. Anywhere else '='
      // reaches value(), which answers -1, or the check for data after padding, and the whole text
      // is refused.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        v[k] = 0;
        ++pad;
        continue;
      }
      if (pad)
        return std::nullopt; // data after padding
      v[k] = value(c);
      if (v[k] < 0)
        return std::nullopt;
    }
    // Four 6-bit values make 24 bits: "TWFu" gives 19, 22, 5 and 46, so n is 0x4D616E, the three
    // bytes of "Man".
    uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out.push_back(uint8_t(n >> 16));
    // Padding shortens the last group: "TWE=" has one '=' and gives two bytes, "TQ==" has two and
    // gives one.
    if (pad < 2)
      out.push_back(uint8_t(n >> 8));
    if (pad < 1)
      out.push_back(uint8_t(n));
  }
  return out;
}

std::vector<std::string> splitList(const char* list) {
  std::vector<std::string> out;
  std::stringstream ss(list);
  // Empty items are dropped, so "A;;B;" gives "a" and "b". Spaces around an item are kept.
  for (std::string item; std::getline(ss, item, ';');)
    if (!item.empty())
      out.push_back(lower(item));
  return out;
}

} // namespace

#ifndef ORV_OWNER_EMAILS
#define ORV_OWNER_EMAILS ""
#endif
#ifndef ORV_OWNER_FIRST_NAME
#define ORV_OWNER_FIRST_NAME ""
#endif

// Both settings are lowered here because canReplayOnboarding() lowers the stored or account value
// before it compares.
AppState::ReplayOwners AppState::ReplayOwners::ofBuild() {
  auto emails = splitList(ORV_OWNER_EMAILS);
  return ReplayOwners{{emails.begin(), emails.end()}, lower(ORV_OWNER_FIRST_NAME)};
}

AppState::AppState(Dependencies deps, ReplayOwners owners)
    : deps_(deps), owners_(std::move(owners)), alive_(std::make_shared<AppState*>(this)) {
  // A stored theme that is not recognised falls back to dark.
  themePreference_ = themePreferenceFromRaw(deps_.settings.string("themePreference").value_or(""))
                         .value_or(ThemePreference::dark);
  applyTheme();
  // A replay does not carry over from an earlier run: the stored flag goes back to false, as the
  // field starts.
  deps_.settings.set("isReplayingOnboarding", false);
  if (deps_.appearance) {
    std::weak_ptr<AppState*> weak = alive_;
    Executor& main = deps_.main;
    deps_.appearance->observeSystemAppearance([weak, &main] {
      // The preference is read when the posted work runs, not when the system changed. With a
      // fixed light or dark theme the system's look makes no difference, so the observers are left
      // alone.
      main.post([weak] {
        if (auto self = weak.lock(); self && (*self)->themePreference_ == ThemePreference::system)
          (*self)->changed();
      });
    });
  }
}

AppState::~AppState() {
  // The body runs before the fields are destroyed, so weak holders already find the state gone
  // while its fields are torn down.
  alive_.reset();
}

int AppState::observe(std::function<void()> observer) {
  observers_[nextObserver_] = std::move(observer);
  return nextObserver_++;
}

void AppState::stopObserving(int token) {
  observers_.erase(token);
}

void AppState::changed() {
  thread_.check("AppState: a change");
  auto observers = observers_; // an observer may stop observing
  // The round runs over the copy: an observer removed during it may still be called once more, and
  // one added waits for the next change. An observer that calls a setter starts a nested round.
  for (auto& [token, observer] : observers)
    observer();
}

void AppState::setUser(std::optional<User> user) {
  user_ = std::move(user);
  auto& settings = deps_.settings;
  if (user_) {
    accountLoadFailure_.reset();
    settings.set("currentUserId", user_->id);
    // A record that does not say whether onboarding is complete counts as complete.
    settings.set("currentUserOnboardingComplete", user_->onboardingComplete.value_or(true));
    std::optional<double> deadline;
    if (user_->emailVerificationDeadline)
      deadline = parseInternetDateTime(*user_->emailVerificationDeadline);
    saveEmailVerificationState(user_->emailVerified, deadline, settings);
    // "userName" keeps the last non-empty name, while "lastKnownUserName" follows the record
    // exactly and is removed when the account has no name.
    if (user_->name && !user_->name->empty())
      settings.set("userName", *user_->name);
    settings.set("lastKnownUserEmail", user_->email);
    if (user_->name)
      settings.set("lastKnownUserName", *user_->name);
    else
      settings.remove("lastKnownUserName");
    // In establishSession() the user is set before the flag, so the bridge is connected by
    // setIsAuthenticated() there; this branch serves a user who changes while signed in.
    if (isAuthenticated_)
      refreshAgentNotesConnection();
  } else {
    // Clearing the user closes the notes bridge but leaves the mirrored settings in place;
    // signOut() removes them itself.
    unbindAgentNotes();
  }
  changed();
}

std::optional<User> AppState::lastKnownUser() const {
  // The settings stand in only for a session without its record. Signed out, the answer is none,
  // even if the settings still name someone.
  if (user_ || !isAuthenticated_)
    return user_;
  const auto email = deps_.settings.string("lastKnownUserEmail");
  if (!email)
    return std::nullopt;
  User known;
  known.id = deps_.settings.integer("currentUserId").value_or(0);
  known.email = *email;
  known.name = deps_.settings.string("lastKnownUserName");
  return known;
}

void AppState::setIsAuthenticated(bool value) {
  bool previous = isAuthenticated_;
  isAuthenticated_ = value;
  // Once signed in, the reason to ask for a sign-in no longer holds and the keyring need not be
  // polled.
  if (value) {
    signInReason_.reset();
    keyringWait_.cancel();
  }
  if (value)
    refreshAgentNotesConnection();
  else if (previous)
    unbindAgentNotes();
  changed();
}

void AppState::setSignInReason(std::optional<SignInReason> reason) {
  // An unchanged reason tells no observer, so repeated calls do not redraw the views.
  if (reason == signInReason_)
    return;
  signInReason_ = std::move(reason);
  changed();
}

void AppState::dismissSignInReason() {
  keyringWait_.cancel();
  setSignInReason(std::nullopt);
}

// Read off the main thread: a keyring that stalls must not stall the window. The token store
// and the executors live as long as the process.
void AppState::waitForKeyring() {
  // Cancelling first keeps a single timer pending, however often this is called.
  keyringWait_.cancel();
  Executor* background = deps_.background ? deps_.background : &deps_.main;
  const WeakOwner<AppState> owner(lifetime());
  auto answer = owner.bindOn(deps_.main, [](AppState& state, bool open) {
    // The user may have signed in by hand while the keyring was being read; that session must not
    // be replaced by the stored one.
    if (state.isAuthenticated_)
      return;
    // Still locked: the next read is scheduled from here, so reads follow one another and do not
    // pile up behind a keyring that stalls.
    if (!open)
      return state.waitForKeyring();
    Log::line("Session", "The keyring is open: the session is restored");
    state.setSignInReason(std::nullopt);
    state.checkSession(false, [] {});
  });
  keyringWait_ = deps_.main.postAfter(
      seconds(keyringPace), [background, tokens = &deps_.tokens, answer = std::move(answer)] {
        background->post([tokens, answer] {
          // Only `unreadable` counts as locked. A keyring that opens and holds no token ends the
          // wait too, and checkSession() then deals with the missing token.
          answer(tokens->readChecked().status != SecretRead::Status::unreadable);
        });
      });
}

void AppState::unbindAgentNotes() {
  deps_.agentNotes.disable();
}

void AppState::setIsReplayingOnboarding(bool value) {
  isReplayingOnboarding_ = value;
  deps_.settings.set("isReplayingOnboarding", value);
  changed();
}

void AppState::setNotes(std::vector<Note> notes) {
  notes_ = std::move(notes);
  // The cache is kept per account, so notes set without a user stay in memory only.
  if (user_)
    deps_.notesCache.saveNotes(notes_, user_->id);
  changed();
}

void AppState::setIsLoadingNotes(bool value) {
  isLoadingNotes_ = value;
  changed();
}

void AppState::assignProfileImage(std::optional<ProfileImage> image) {
  profileImage_ = std::move(image);
  changed();
}

void AppState::setSelectedSidebarItem(SidebarItem item) {
  selectedSidebarItem_ = item;
  changed();
}

void AppState::setShowSettings(bool value) {
  showSettings_ = value;
  changed();
}

void AppState::setThemePreference(ThemePreference theme) {
  themePreference_ = theme;
  deps_.settings.set("themePreference", std::string(rawValue(theme)));
  applyTheme();
  changed();
}

void AppState::applyTheme() {
  if (deps_.appearance)
    deps_.appearance->apply(themePreference_);
}

void AppState::updateUser(std::optional<User> user) {
  if (user && user_ && user_->onboardingComplete == true)
    user->onboardingComplete = true; // onboarding never goes back to unfinished
  setUser(std::move(user));
}

void AppState::signOut() {
  accountLoadFailure_.reset();
  signInReason_.reset();
  keyringWait_.cancel();
  // The cache is cleared while the user is still set, since its id is the key.
  if (user_) {
    deps_.notesCache.clearCache(user_->id);
    deps_.notesCache.clearAudio(user_->id); // waits for the cache's queue
  }
  // The user goes before the notes: setNotes() then finds no user and does not write the empty
  // list to the cache.
  setUser(std::nullopt);
  setIsAuthenticated(false);
  setNotes({});
  assignProfileImage(std::nullopt);
  // A locked keyring keeps its copy: the next start removes it before it could sign in with it.
  if (!deps_.tokens.remove()) {
    Log::line("Session", "Signed out; the keyring keeps the session until it can be removed");
    deps_.settings.set(tokenRemovalPendingKey, true);
  }
  // With "lastKnownUserEmail" gone, the next start does not take this sign-out for a session that
  // was lost, and checkSession() sets no reason for it.
  for (const char* key :
       {"signupEmail", "userProfileImage", "globalHotkeyEnabled", "currentUserId",
        "currentUserOnboardingComplete", "currentUserEmailVerified",
        "currentUserVerificationDeadline", "lastKnownUserEmail", "lastKnownUserName"})
    deps_.settings.remove(key);
}

void AppState::loadCachedNotes() {
  if (!user_)
    return;
  auto cached = deps_.notesCache.loadNotes(user_->id);
  // Cached notes fill an empty list only, so they do not replace notes that are already loaded.
  if (!cached.empty() && notes_.empty())
    setNotes(std::move(cached));
}

void AppState::loadCachedProfileImage() {
  auto stored = deps_.settings.bytes("userProfileImage");
  if (!stored)
    return;
  if (auto image = ProfileImageCodec::decode(stored->data))
    assignProfileImage(std::move(image));
}

void AppState::refreshProfileImage(std::function<void()> done) {
  WeakOwner<AppState> owner(lifetime());
  Executor& main = deps_.main;
  deps_.backend.fetchProfileImage([owner, &main, done = std::move(done)](auto result) {
    auto answer = [done] {
      if (done)
        done();
    };
    // `answer` is passed twice so that `done` also runs when the state is gone by the time the
    // reply arrives.
    main.post(owner.bindOrElse(
        [result = std::move(result), answer](AppState& state) {
          // A failed request keeps the photo already shown and stored.
          if (auto* failure = std::get_if<BackendFailure>(&result)) {
            Log::line("ProfileSync", "Failed to sync profile image: " + failure->description);
          } else {
            const auto& reply = std::get<ProfileImageResponse>(result);
            if (reply.hasProfileImage && reply.data) {
              // The photo comes as a data URL. In "data:image/png;base64,TWFu" the marker is found
              // at 14 and is 8 characters long, so the Base64 text starts at 22.
              auto marker = reply.data->find(";base64,");
              std::optional<std::vector<uint8_t>> bytes;
              if (marker != std::string::npos)
                bytes = decodeBase64(std::string_view(*reply.data).substr(marker + 8));
              // Data that cannot be decoded changes nothing. Bytes are stored only once they have
              // decoded as an image, and loadCachedProfileImage() reads them back at the next
              // start.
              if (bytes) {
                if (auto image = ProfileImageCodec::decode(*bytes)) {
                  state.assignProfileImage(std::move(image));
                  state.deps_.settings.set("userProfileImage", SettingsStore::Bytes{*bytes});
                }
              }
            } else {
              // The server has no photo for the account, so the stored copy goes too; otherwise
              // the next start would show it again.
              state.assignProfileImage(std::nullopt);
              state.deps_.settings.remove("userProfileImage");
            }
          }
          answer();
        },
        answer));
  });
}

bool AppState::setProfileImage(const std::vector<uint8_t>& imageBytes) {
  auto square = ProfileImageCodec::squarePng(imageBytes);
  if (!square)
    return false;
  // The bytes are saved before the image is moved into the state, as the move leaves `square`
  // without them.
  if (!square->bytes.empty())
    deps_.settings.set("userProfileImage", SettingsStore::Bytes{square->bytes});
  assignProfileImage(std::move(square));
  return true;
}

void AppState::replaceNote(const Note& note) {
  auto it =
      std::find_if(notes_.begin(), notes_.end(), [&](const Note& n) { return n.id == note.id; });
  if (it == notes_.end())
    return;
  // The change is made on a copy and goes through setNotes(), which saves the cache and tells the
  // observers. A note whose id is not in the list is ignored, not added.
  auto notes = notes_;
  notes[size_t(it - notes_.begin())] = note;
  setNotes(std::move(notes));
}

void AppState::removeNote(int64_t noteId) {
  removeNotes({noteId});
}

void AppState::removeNotes(const std::vector<int64_t>& noteIds) {
  auto notes = notes_;
  // Unknown ids are skipped, but setNotes() runs even when nothing was removed.
  std::erase_if(notes, [&](const Note& n) {
    return std::find(noteIds.begin(), noteIds.end(), n.id) != noteIds.end();
  });
  setNotes(std::move(notes));
}

void AppState::refreshAgentNotesConnection() {
  // Both the flag and the user are needed. Each of their setters calls this, so the bridge
  // connects with whichever comes second.
  if (isAuthenticated_ && user_)
    deps_.agentNotes.setOwner(user_->id, makeNotesProvider(user_->id));
}

bool AppState::canReplayOnboarding() const {
  if (user_ && owners_.emails.count(lower(user_->email)))
    return true;
  if (user_ && user_->isAdmin == true)
    return true;
  // The address given at sign-up also counts, which covers the time when no user record is loaded.
  if (auto email = deps_.settings.string("signupEmail");
      email && owners_.emails.count(lower(*email)))
    return true;
  // The first name must be set in the build: without this check an empty setting would match an
  // empty stored name.
  if (auto name = deps_.settings.string("userName");
      name && !owners_.firstName.empty() && lower(*name) == owners_.firstName)
    return true;
  return deps_.settings.boolValue("enableReplayOnboarding");
}

void AppState::establishSession(const User& user) {
  deps_.settings.remove(tokenRemovalPendingKey); // a sign-in's own token replaced that session
  // The user is set first, so observers told of the sign-in already find the record, and
  // loadCachedNotes() has an id to load by. The cached photo is shown before the request for a
  // fresh one starts.
  setUser(user);
  setIsAuthenticated(true);
  loadCachedProfileImage();
  refreshProfileImage();
  loadCachedNotes();
}

void AppState::restoreSession(std::function<void()> done) {
  checkSession(false, std::move(done));
}

void AppState::recheckSession(std::function<void()> done) {
  if (!isAuthenticated_ || user_) {
    if (done)
      done();
    return;
  }
  // A non-empty waiter list is what marks a check as running, so this is read before `done` joins
  // it. A second caller only adds its `done` and starts no second request.
  const bool running = isCheckingSession();
  sessionCheckWaiters_.push_back(std::move(done));
  if (running)
    return;
  changed(); // the check is running
  std::weak_ptr<AppState*> weak = alive_;
  checkSession(true, [weak] {
    auto self = weak.lock();
    if (!self)
      return;
    AppState& state = **self;
    // The list is emptied before anyone is told, so observers see the check as ended and a waiter
    // may start a new one.
    auto waiters = std::move(state.sessionCheckWaiters_);
    state.sessionCheckWaiters_.clear();
    state.changed();
    for (auto& waiter : waiters)
      if (waiter)
        waiter();
  });
}

void AppState::checkSession(bool recheck, std::function<void()> ended) {
  // A removal left over from a sign-out comes first: reading the token before it would sign the
  // user back in.
  if (deps_.settings.boolValue(tokenRemovalPendingKey)) {
    if (!deps_.tokens.remove()) {
      Log::line("Session", "A sign-out waits for the keyring: its session is not used");
      ended();
      return;
    }
    deps_.settings.remove(tokenRemovalPendingKey);
  }
  const SecretRead read = deps_.tokens.readChecked();
  // A locked keyring holds the session all the same: never a sign-out, and the start goes on
  // by itself once the keyring opens.
  if (read.status == SecretRead::Status::unreadable) {
    // A recheck keeps the session as it is and starts no polling; its caller can ask again.
    if (!recheck) {
      Log::line("Session", "The keyring is locked: the session is restored once it opens");
      if (auto email = deps_.settings.string("lastKnownUserEmail"))
        setSignInReason(SignInReason{SignInReason::Kind::keyringLocked, *email});
      waitForKeyring();
    }
    ended();
    return;
  }
  auto token = read.valueIfFound();
  // Without a token in the store, one handed over by the migration is used before the session
  // counts as missing.
  if (!token)
    token = deps_.tokens.migrateFromDataProtectionKeychain();
  if (!token) {
    if (recheck)
      signOut(); // the session's token is gone: nothing can be loaded with it
    else if (auto email = deps_.settings.string("lastKnownUserEmail")) {
      // Named as signed in, yet no session: said on the sign-in screen, not the first start's.
      Log::line("Session", "The settings name a signed-in user but no session is stored: the "
                           "sign-in screen says why");
      setSignInReason(SignInReason{SignInReason::Kind::notKept, *email});
    }
    ended();
    return;
  }
  std::weak_ptr<AppState*> weak = alive_;
  Executor& main = deps_.main;
  deps_.backend.fetchMe([weak, &main, recheck, ended = std::move(ended)](auto result) {
    main.post([weak, recheck, result = std::move(result), ended] {
      // The state may be gone by the time the reply arrives; `ended` runs all the same, so a
      // caller is not left waiting.
      auto self = weak.lock();
      if (!self)
        return ended();
      AppState& state = **self;
      if (auto* failure = std::get_if<BackendFailure>(&result)) {
        if (failure->kind != BackendFailure::Kind::unauthorized)
          Log::line("Session", "The session could not be checked: " + failure->description);
        if (failure->kind == BackendFailure::Kind::unauthorized) {
          // A recheck has a signed-in session to take down, so it signs out in full. A restore has
          // not signed in yet and drops only the refused token.
          if (recheck)
            state.signOut();
          else
            state.deps_.tokens.remove();
        } else {
          // Set before the sign-in flag, so observers told of the sign-in can already say why the
          // account is missing. On a recheck they are told by the callback of recheckSession().
          state.accountLoadFailure_ = AccountLoadFailure::of(*failure);
          if (!recheck) {
            state.setIsAuthenticated(true); // signed in without an account record
            state.loadCachedNotes();
          }
        }
      } else {
        const auto& reply = std::get<UserResponse>(result);
        if (reply.authenticated && reply.user)
          state.establishSession(*reply.user);
      }
      ended();
    });
  });
}

AgentNotesConnection::NotesProvider AppState::makeNotesProvider(int64_t ownerId) {
  std::weak_ptr<AppState*> weak = alive_;
  Executor& main = deps_.main;
  AccountBackend& backend = deps_.backend;
  NotesCacheManager& cache = deps_.notesCache;
  using Result = AgentNotesConnection::ProviderResult;
  // Reads fields of the state, so it is called only in work posted to the main executor. It
  // compares ids, so a later sign-in to the same account passes.
  auto stillOwner = [weak, ownerId] {
    auto self = weak.lock();
    return self && (*self)->isAuthenticated_ && (*self)->user_ && (*self)->user_->id == ownerId;
  };
  auto refused = [] {
    return AgentNotesConnection::ProviderError{agentNotesDomain, 401,
                                               "The notes belong to another account"};
  };
  // The executor, the backend and the cache are held by reference and must outlive the provider;
  // the state is held weakly and need not.
  return [=, &main, &backend, &cache](std::function<void(Result)> reply) {
    main.post([=, &main, &backend, &cache] {
      if (!stillOwner())
        return reply(Result(refused()));
      backend.fetchNotes([=, &main, &cache](BackendResult<std::vector<Note>> fetched) {
        if (auto* failure = std::get_if<BackendFailure>(&fetched))
          return reply(Result(
              AgentNotesConnection::ProviderError{"Orvindle.Backend", 0, failure->description}));
        auto notes = cache.applyingSources(std::get<std::vector<Note>>(std::move(fetched)));
        main.post([=] {
          // Asked again because the user may have signed out or changed accounts while the notes
          // were being fetched.
          if (!stillOwner())
            return reply(Result(refused()));
          std::vector<AgentReadableNote> out;
          // Notes that carry another user's id are left out: for owner 7, a note of user 9 is
          // dropped. The enhanced text is preferred, with the transcript where there is none.
          for (const auto& n : notes)
            if (n.userId == ownerId)
              out.push_back({n.id, n.title, n.enhancedText.value_or(n.transcript), n.createdAt});
          reply(Result(std::move(out)));
        });
      });
    });
  };
}

} // namespace orv
