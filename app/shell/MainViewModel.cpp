/*
 * Holds the main window's shared state and turns user actions, application state changes, notices
 * and backend replies into changes of it. Operations write the public fields or the AppState and
 * end in changed(), which runs the observers; changes of the AppState come back through
 * appStateChanged() and lead there too. Pages and titles are computed from that state on demand.
 * Notes travel from refreshNotes(), by way of recheckSession() when the account record is missing,
 * to fetch(), with library.isRefreshing held for the whole trip so that one runs at a time. After
 * disappear() the cancelled token stops further refreshes.
 */
#include "app/shell/MainViewModel.h"

#include "app/dictation/panel/TakeNoteOutbox.h"

#include "app/notes/NoteAudioPlaybackController.h"
#include "app/state/AppState.h"
#include "base/Graphemes.h"
#include "base/TextFolding.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

namespace orv {

namespace {
const char* const notesDidChange = "notesDidChange";
const char* const openMeetingNoteName = "openMeetingNote";

// One alone takes the bare noun: 0 gives "0 notes", 1 gives "1 note".
std::string plural(std::size_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::string firstCharacterUpper(std::string_view text) {
  return TextFolding::uppercased(Graphemes::prefix(text, 1));
}
} // namespace

MainViewModel::MainViewModel(Dependencies deps) : deps_(std::move(deps)) {
  // Without a supplied maker each action gets an empty draft, so the tabs model has something to
  // call.
  auto makeDraft = deps_.makeDraft ? deps_.makeDraft : [](const MeetingAction&) {
    return FollowUpTabsModel::Draft{};
  };
  followUpTabs = std::make_unique<FollowUpTabsModel>(makeDraft);
  appStateToken_ = deps_.appState.observe([this] { appStateChanged(); });
}

// disappear() may already have run; it empties its tokens, so this second pass unsubscribes
// nothing twice.
MainViewModel::~MainViewModel() {
  disappear();
  deps_.appState.stopObserving(appStateToken_);
}

// Tokens count up from 1 and are not reused, so a late stopObserving() cannot remove somebody
// else's observer.
int MainViewModel::observe(std::function<void()> observer) {
  observers_[nextObserver_] = std::move(observer);
  return nextObserver_++;
}

void MainViewModel::stopObserving(int token) {
  observers_.erase(token);
}

void MainViewModel::changed() {
  thread_.check("MainViewModel: a change");
  // Runs over a copy because an observer may add or remove observers while it is called. One
  // removed during the round is skipped by the lookup; one added during it first hears of the next
  // change.
  auto observers = observers_;
  for (auto& [token, observer] : observers)
    if (observers_.count(token))
      observer();
}

void MainViewModel::appear() {
  if (deps_.appState.selectedSidebarItem() == SidebarItem::actions)
    deps_.appState.setSelectedSidebarItem(SidebarItem::dictation);
  // The empty list of tokens marks that nothing is registered, so a repeated appear() does not
  // hear each notice twice.
  if (deps_.notifications && noticeTokens_.empty()) {
    for (const char* name : {notesDidChange, openMeetingNoteName})
      noticeTokens_.push_back(deps_.notifications->addObserver(
          name, [this](const Notification& notice) { handleNotice(notice); }));
  }
  // Zero stands for not observing, here and in disappear(). The line is filled in at once because
  // the outbox may hold notes before its first report.
  if (deps_.outbox && !outboxToken_) {
    outboxToken_ = deps_.outbox->observe([this] { updateWaitingNotes(); });
    updateWaitingNotes();
  }
  // Without an account record the launch has only just asked for the session: no second ask.
  // Take notes an earlier run left go up behind the refresh, or at once without one.
  life_.post(deps_.main, [](MainViewModel& model) {
    if (model.deps_.appState.user())
      model.refreshNotes();
    else
      model.sendWaitingNotes();
  });
}

// The cancellation is lasting: appear() does not renew the token, so refreshNotes() afterwards
// just runs its callback and sendWaitingNotes() does nothing.
void MainViewModel::disappear() {
  cancel_.cancel();
  if (deps_.notifications)
    for (auto token : noticeTokens_)
      deps_.notifications->removeObserver(token);
  noticeTokens_.clear();
  if (deps_.outbox && outboxToken_)
    deps_.outbox->stopObserving(outboxToken_);
  outboxToken_ = 0;
}

void MainViewModel::updateWaitingNotes() {
  // Also while the account record could not be loaded: the notes wait all the more then.
  const auto user = deps_.appState.lastKnownUser();
  auto line = deps_.outbox && user ? deps_.outbox->summary(user->id) : std::nullopt;
  // Static, so that the reference below has a lasting empty list to bind to when there is no
  // outbox or user.
  static const std::vector<SetAsideTakeNote> none;
  // Copied only when it changed: an outbox may hold thousands.
  const auto& aside = deps_.outbox && user ? deps_.outbox->setAside(user->id) : none;
  auto earlier = deps_.outbox && user ? deps_.outbox->earlierSummary(user->id) : std::nullopt;
  std::string send = deps_.outbox ? deps_.outbox->sendEarlierLabel() : std::string();
  // All four values are compared before anything is written; an outbox report that alters none of
  // them causes no redraw.
  if (line == library.waitingNotes && aside == library.setAsideNotes &&
      earlier == library.earlierNotes && send == library.sendEarlierLabel)
    return;
  library.waitingNotes = std::move(line);
  library.setAsideNotes = aside;
  library.earlierNotes = std::move(earlier);
  library.sendEarlierLabel = std::move(send);
  changed();
}

void MainViewModel::sendEarlierNotes() {
  if (const auto user = deps_.appState.lastKnownUser(); deps_.outbox && user)
    deps_.outbox->sendEarlier(user->id);
}

void MainViewModel::sendWaitingNotes() {
  if (!deps_.outbox || cancel_.isCancelled())
    return;
  // Without an account record (the backend was away at launch) the signed-in user's id is
  // still known to the outbox.
  if (const auto& user = deps_.appState.user())
    deps_.outbox->send(user->id);
  else if (deps_.appState.isAuthenticated())
    deps_.outbox->resume();
}

void MainViewModel::retrySetAsideNote(const std::string& key) {
  if (const auto user = deps_.appState.lastKnownUser(); deps_.outbox && user)
    deps_.outbox->retry(user->id, key);
}

void MainViewModel::handleNotice(const Notification& notice) {
  if (notice.name == notesDidChange) {
    // Handled in a later turn of the main executor, outside the sender's call, as is the request
    // to open a note below.
    life_.post(deps_.main, [](MainViewModel& model) { model.refreshNotes(); });
    return;
  }
  // The object is the note id as a number; anything else is not a request.
  if (!notice.object.is_number_integer())
    return;
  int64_t id = notice.object.get<int64_t>();
  life_.post(deps_.main, [id](MainViewModel& model) { model.openMeetingNote(id); });
}

void MainViewModel::appStateChanged() {
  // The setters below can notify this same observer again. The flag lets such a nested call go
  // straight to changed() without starting the corrections over.
  if (followingAppState_) {
    changed();
    return;
  }
  followingAppState_ = true;
  if (deps_.appState.selectedSidebarItem() == SidebarItem::actions)
    deps_.appState.setSelectedSidebarItem(SidebarItem::dictation);
  if (deps_.appState.showSettings()) {
    // The request is taken back before it is carried out, so one request opens the settings once.
    // They open at the category and section last used.
    deps_.appState.setShowSettings(false);
    openSettings(settingsCategory, settingsSection);
  }
  followingAppState_ = false;
  changed();
}

// ---- pure rules

SidebarItem MainViewModel::currentPage(SidebarItem selected) {
  // Folds the sidebar items into the pages that exist: actions and voiceAI show the notes page,
  // the others stand for themselves.
  switch (selected) {
  case SidebarItem::dictation:
    return SidebarItem::dictation;
  case SidebarItem::notes:
  case SidebarItem::actions:
  case SidebarItem::voiceAI:
    return SidebarItem::notes;
  case SidebarItem::connectedApps: // its own page: the sidebar row and the notes' way in
  case SidebarItem::meetingNotes:
  case SidebarItem::insights:
  case SidebarItem::settings:
    return selected;
  }
  return SidebarItem::dictation;
}

bool MainViewModel::hasSearchQuery(std::string_view text) {
  // Any character that is not horizontal space (Zs or tab) counts, line breaks included.
  int32_t i = 0, length = int32_t(text.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  while (i < length) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    // An ill-formed byte sequence comes out of U8_NEXT as a negative value and counts as typed
    // text. So a space and a tab give false, while a lone line break or a broken byte gives true.
    if (c < 0 || !u_isblank(c))
      return true;
  }
  return false;
}

std::string_view MainViewModel::label(SidebarItem item) {
  switch (item) {
  case SidebarItem::dictation:
    return "Dictation";
  case SidebarItem::connectedApps:
    return "Connected apps";
  case SidebarItem::notes:
    return "Notes";
  case SidebarItem::meetingNotes:
    return "Meeting notes";
  case SidebarItem::actions:
    return "Actions";
  case SidebarItem::insights:
    return "Insights";
  case SidebarItem::voiceAI:
    return "Ask AI";
  case SidebarItem::settings:
    return "Settings";
  }
  return "";
}

std::string_view MainViewModel::symbol(SidebarItem item) {
  switch (item) {
  case SidebarItem::dictation:
    return "mic";
  case SidebarItem::connectedApps:
    return "square.grid.2x2";
  case SidebarItem::notes:
    return "doc.text.fill";
  case SidebarItem::meetingNotes:
    return "person.2.wave.2";
  case SidebarItem::actions:
    return "checklist";
  case SidebarItem::insights:
    return "brain.head.profile";
  case SidebarItem::voiceAI:
    return "waveform.circle.fill";
  case SidebarItem::settings:
    return "gearshape.fill";
  }
  return "";
}

// An empty name counts as no name and falls through to the e-mail, so "anna@..." without a name
// gives "A".
std::string MainViewModel::avatarInitial(const std::optional<User>& user) {
  if (user && user->name && !user->name->empty())
    return firstCharacterUpper(*user->name);
  if (user && !user->email.empty())
    return firstCharacterUpper(user->email);
  return "U";
}

double MainViewModel::clampWidth(double width) {
  return width < minWidth ? minWidth : width > maxWidth ? maxWidth : width;
}

std::string MainViewModel::widthValueText(double width) {
  return std::to_string(static_cast<long long>(std::trunc(width))) + " points";
}

std::string MainViewModel::deleteAlertMessage(std::size_t count) {
  return "Are you sure you want to delete " + plural(count, "note") + "? This cannot be undone.";
}

std::string MainViewModel::deleteButtonLabel(std::size_t count) {
  return "Delete " + plural(count, "Note");
}

std::string MainViewModel::settingsPageIdentity(SettingsCategory category,
                                                const std::optional<std::string>& section) {
  // Without a section the hyphen stays at the end, so the identity of a whole category differs
  // from that of each named section in it.
  return std::string(rawValue(category)) + "-" + section.value_or("");
}

// ---- rules over the state

SidebarItem MainViewModel::currentPage() const {
  return currentPage(deps_.appState.selectedSidebarItem());
}

// Focus alone is enough, with no text typed, and so is a chosen source app. Each operation that
// leaves the search must therefore reset all three.
bool MainViewModel::isSearchActive() const {
  return hasSearchQuery() || library.searchFieldFocused || library.selectedSourceAppId.has_value();
}

bool MainViewModel::isLibraryVisible() const {
  auto page = currentPage();
  return isSearchActive() || page == SidebarItem::notes || page == SidebarItem::meetingNotes;
}

// The counterpart of isLibraryVisible(): it gives a page exactly when that returns false, so the
// two must change together.
std::optional<SidebarItem> MainViewModel::pageAboveLibrary() const {
  if (isSearchActive())
    return std::nullopt;
  auto page = currentPage();
  if (page == SidebarItem::notes || page == SidebarItem::meetingNotes)
    return std::nullopt;
  return page;
}

// An active search wins over the page beneath it. The two legal texts are categories of the
// settings page, so they are told apart before the page's own label is used.
std::string MainViewModel::topBarTitle() const {
  if (isSearchActive())
    return "Search";
  auto page = currentPage();
  if (page == SidebarItem::settings && settingsCategory == SettingsCategory::termsOfUse)
    return "Terms of Service";
  if (page == SidebarItem::settings && settingsCategory == SettingsCategory::privacyPolicy)
    return std::string(title(SettingsCategory::privacyPolicy));
  return std::string(label(page));
}

bool MainViewModel::showsFollowUpTabBar() const {
  auto page = currentPage();
  return (page == SidebarItem::notes || page == SidebarItem::meetingNotes) &&
         library.selectedNoteId.has_value() && !isSearchActive() &&
         !followUpTabs->tabs.get().empty();
}

std::string MainViewModel::avatarInitial() const {
  return avatarInitial(deps_.appState.lastKnownUser());
}

bool MainViewModel::isNavigationRowSelected(SidebarItem item) const {
  return !isSearchActive() && currentPage() == item;
}

// The two legal categories have rows of their own, so they are left out here; otherwise two footer
// rows would be lit at once.
bool MainViewModel::isSettingsRowSelected() const {
  // The footer rows follow the page only: a search leaves their selection as it was.
  return currentPage() == SidebarItem::settings &&
         settingsCategory != SettingsCategory::privacyPolicy &&
         settingsCategory != SettingsCategory::termsOfUse;
}

bool MainViewModel::isLegalRowSelected(SettingsCategory category) const {
  return currentPage() == SidebarItem::settings && settingsCategory == category;
}

std::string MainViewModel::settingsPageIdentity() const {
  return settingsPageIdentity(settingsCategory, settingsSection);
}

// ---- operations

void MainViewModel::openSettings(SettingsCategory category, std::optional<std::string> section) {
  // The category and section are set before the page is switched, so observers told of the switch
  // already find them. If the settings are showing already there is no switch to report, and
  // changed() is called directly.
  settingsCategory = category;
  settingsSection = std::move(section);
  if (deps_.appState.selectedSidebarItem() == SidebarItem::settings)
    changed();
  else
    deps_.appState.setSelectedSidebarItem(SidebarItem::settings);
}

void MainViewModel::revealNote(int64_t id) {
  // A search left active would keep the title and the sidebar selection on the search, so its
  // three parts are reset first.
  library.searchText.clear();
  library.selectedSourceAppId.reset();
  library.searchFieldFocused = false;
  // An id that is not in the list lands on the notes page; a meeting transcript goes to the
  // meeting notes.
  SidebarItem page = SidebarItem::notes;
  for (const auto& note : deps_.appState.notes())
    if (note.id == id) {
      if (note.isMeetingTranscript())
        page = SidebarItem::meetingNotes;
      break;
    }
  // Selected before the page switch, so that observers of the switch find the note already chosen.
  library.selectedNoteId = id;
  if (deps_.appState.selectedSidebarItem() == page)
    changed();
  else
    deps_.appState.setSelectedSidebarItem(page);
}

void MainViewModel::openMeetingNote(int64_t id) {
  for (const auto& note : deps_.appState.notes())
    if (note.id == id) {
      revealNote(id);
      return;
    }
  // A note not in the list yet may be new on the backend, so the notes are fetched first. The note
  // is revealed when that call ends, whether or not it turned up.
  refreshNotes(life_.bind([id](MainViewModel& model) { model.revealNote(id); }));
}

void MainViewModel::selectSidebarItem(SidebarItem item) {
  // Actions has no page of its own, so choosing it leaves even a running search as it is.
  if (item == SidebarItem::actions)
    return;
  library.searchText.clear();
  library.selectedSourceAppId.reset();
  library.searchFieldFocused = false;
  if (deps_.appState.selectedSidebarItem() == item)
    changed();
  else
    deps_.appState.setSelectedSidebarItem(item);
}

void MainViewModel::clearSearch() {
  library.searchText.clear();
  library.selectedSourceAppId.reset();
  library.searchFieldFocused = false;
  changed();
}

void MainViewModel::revealSearchField() {
  sidebarCollapsed = false;
  changed();
  // The expanded sidebar is announced first and the focus follows in a later turn.
  life_.post(deps_.main, [](MainViewModel& model) { model.setSearchFieldFocused(true); });
}

void MainViewModel::setSearchText(std::string text) {
  if (text == library.searchText)
    return;
  library.searchText = std::move(text);
  changed();
}

void MainViewModel::setSearchFieldFocused(bool focused) {
  if (focused == library.searchFieldFocused)
    return;
  library.searchFieldFocused = focused;
  changed();
}

void MainViewModel::toggleSidebar() {
  sidebarCollapsed = !sidebarCollapsed;
  // A toggle by hand ends the automatic collapse: a sidebar the user closed stays closed when the
  // window widens again.
  sidebarAutoCollapsed = false;
  changed();
}

void MainViewModel::windowWidthChanged(double width) {
  bool narrow = width < narrowThreshold;
  // Acts on crossing the threshold, not on every resize. Going from 900 to 800 collapses an open
  // sidebar and marks it as automatic; 820 is no longer narrow and opens it again. The first width
  // ever reported counts as a crossing, since nothing was recorded before it.
  if (lastNarrow_ == narrow)
    return;
  lastNarrow_ = narrow;
  if (narrow) {
    // Already closed by the user: without the automatic mark, widening will leave it closed.
    if (sidebarCollapsed)
      return;
    sidebarCollapsed = true;
    sidebarAutoCollapsed = true;
  } else {
    if (!sidebarAutoCollapsed)
      return;
    sidebarCollapsed = false;
    sidebarAutoCollapsed = false;
  }
  changed();
}

void MainViewModel::dragChanged(double translation) {
  // The translation is measured from the start of the drag, so the width at that moment is kept
  // and each step is computed from it. From 248, a translation of 100 is held at 320, and moving
  // back to 50 gives 298 at once.
  if (!resizeStartWidth)
    resizeStartWidth = sidebarWidth;
  sidebarWidth = clampWidth(*resizeStartWidth + translation);
  changed();
}

void MainViewModel::dragEnded() {
  resizeStartWidth.reset();
}

void MainViewModel::stepWidth(int direction) {
  // Zero widens like a positive direction. From 312 a step up stops at the limit of 320, not at
  // 328.
  sidebarWidth = clampWidth(sidebarWidth + (direction < 0 ? -widthStep : widthStep));
  changed();
}

void MainViewModel::recordingSaved(const Note& note) {
  // Works on a copy of the list and hands it back whole; the new note goes first.
  auto notes = deps_.appState.notes();
  notes.insert(notes.begin(), note);
  deps_.appState.setNotes(std::move(notes)); // saves the cache
  setShowRecording(false);
}

void MainViewModel::recordingDismissed() {
  setShowRecording(false);
}

void MainViewModel::setShowRecording(bool show) {
  if (show == showRecording)
    return;
  showRecording = show;
  changed();
}

bool MainViewModel::openKeptRecording(UnfinishedRecordingStore::Kept kept) {
  // Refused before anything is touched, so an open recording screen keeps its workflow and its
  // kept recording.
  if (showRecording)
    return false;
  // A stored type that is not recognised opens as a plain note. The workflow and the recording
  // must be in place before setShowRecording(), which tells the observers.
  recordingWorkflow = fromRawValue<PocketType>(kept.pocketType).value_or(PocketType::note);
  keptRecording = std::move(kept);
  setShowRecording(true);
  return true;
}

// ---- refresh and bulk delete

void MainViewModel::refreshNotes(std::function<void()> done) {
  // Takes the callback by reference and is used just within this call; the paths that go on later
  // move the callback along instead.
  auto finish = [&done] {
    if (done)
      done();
  };
  if (cancel_.isCancelled())
    return finish();
  if (!deps_.appState.user()) {
    if (deps_.appState.isAuthenticated())
      return recheckSession(std::move(done));
    return finish();
  }
  if (library.isRefreshing) {
    // The running fetch looks at this flag when its reply succeeds. Three calls during one fetch
    // thus lead to a single further one, and their callbacks run now without waiting for it.
    if (!refreshRequested) {
      refreshRequested = true;
      changed();
    }
    return finish();
  }
  library.isRefreshing = true;
  refreshRequested = false;
  changed();
  fetch(deps_.appState.user()->id, std::move(done));
}

// Signed in without an account record (the server was not reached at launch): the session is
// checked again first, and once the account is there its notes are fetched.
void MainViewModel::recheckSession(std::function<void()> done) {
  if (library.isRefreshing) {
    if (done)
      done();
    return;
  }
  // Held through the session check and the fetch that follows it; fetch() releases it. Between the
  // two a second refresh therefore cannot start.
  library.isRefreshing = true;
  refreshRequested = false;
  changed();
  deps_.appState.recheckSession(life_.bindOrElse(
      [done](MainViewModel& model) mutable {
        const auto& user = model.deps_.appState.user();
        if (user && !model.cancel_.isCancelled())
          return model.fetch(user->id, std::move(done));
        // Still no account, or the window has gone: no fetch will follow to release the flag, so
        // it is released here.
        model.library.isRefreshing = false;
        model.sendWaitingNotes();
        model.changed();
        if (done)
          done();
      },
      [done] {
        // Used when the model can no longer take the answer: the caller still hears that its
        // request has ended.
        if (done)
          done();
      }));
}

void MainViewModel::networkChanged(bool connected) {
  // The first report has nothing before it and does not count as coming back; it takes a recorded
  // false followed by true.
  const bool cameBack = connected && lastConnected_ == false;
  lastConnected_ = connected;
  // With an account record a returning network just sends the waiting take notes and does not
  // fetch the list.
  if (cameBack && !deps_.appState.user() && deps_.appState.isAuthenticated())
    refreshNotes();
  else if (cameBack)
    sendWaitingNotes();
}

void MainViewModel::fetch(int64_t userId, std::function<void()> done) {
  // This fetch answers the requests made so far; one that arrives from here on sets the flag
  // again.
  refreshRequested = false;
  deps_.fetchNotes(life_.bindOrElse(
      [userId, done](MainViewModel& model, Outcome<NotesResponse> reply) mutable {
        // Each path out of the reply must come through here or start another fetch, or
        // isRefreshing would stay set and block later refreshes.
        auto end = [&model, &done] {
          model.library.isRefreshing = false;
          model.changed();
          if (done)
            done();
        };
        // The user may have signed out or changed while the request was under way. Notes fetched
        // for user 7 must not be stored once user 8 is signed in, hence the comparison of ids.
        auto stale = [&model, userId] {
          const auto& user = model.deps_.appState.user();
          return model.cancel_.isCancelled() || !user || user->id != userId;
        };
        if (!reply.ok()) {
          if (!stale())
            model.library.refreshError = refreshErrorText;
          // The waiting take notes start their own tries (and their growing delays) from here.
          model.sendWaitingNotes();
          return end();
        }
        auto notes = reply.value().notes;
        if (model.deps_.applyingSources)
          notes = model.deps_.applyingSources(std::move(notes));
        if (stale())
          return end();
        // From here the reply is known to belong to the current user; the refresh time is set and
        // the earlier error cleared along with the new list.
        model.deps_.appState.setNotes(std::move(notes)); // saves them to the cache
        model.library.lastRefreshedAt = model.deps_.clock.wallNow();
        model.library.refreshError.reset();
        // The backend answers again: the take notes that waited for it go now.
        model.sendWaitingNotes();
        model.updateWaitingNotes();
        if (model.refreshRequested) {
          // isRefreshing stays set across the repeat, and the callback moves on with it, so the
          // first caller hears back after the last fetch.
          model.changed();
          return model.fetch(userId, std::move(done));
        }
        end();
      },
      [done](const Outcome<NotesResponse>&) {
        if (done)
          done();
      }));
}

void MainViewModel::deleteSelectedNotes() {
  // Copied out because the selection is cleared below while the ids are still needed for the
  // player, the open note and the backend.
  std::vector<int64_t> ids(library.selectedNoteIds.begin(), library.selectedNoteIds.end());
  // The notes leave the list before the backend has been asked.
  deps_.appState.removeNotes(ids);
  auto contains = [&ids](int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
  // Playback is stopped when the note being played is among those deleted; another note plays on.
  if (deps_.noteAudioPlayer && deps_.noteAudioPlayer->activeNoteId.get() &&
      contains(*deps_.noteAudioPlayer->activeNoteId.get()))
    deps_.noteAudioPlayer->stop();
  if (library.selectedNoteId && contains(*library.selectedNoteId))
    library.selectedNoteId.reset();
  library.selectedNoteIds.clear();
  library.isSelectMode = false;
  changed();
  // The backend is asked afterwards, even when the window goes away meanwhile.
  if (auto bulkDelete = deps_.bulkDeleteNotes)
    deps_.main.post([bulkDelete, ids] { bulkDelete(ids); });
}

void MainViewModel::setShowDeleteConfirmation(bool show) {
  if (show == library.showDeleteConfirmation)
    return;
  library.showDeleteConfirmation = show;
  changed();
}

void MainViewModel::setSelectMode(bool on) {
  library.isSelectMode = on;
  // Leaving the mode drops the marks, so a later deletion cannot take in notes picked earlier.
  if (!on)
    library.selectedNoteIds.clear();
  changed();
}

void MainViewModel::setSelectedNoteIds(std::set<int64_t> ids) {
  library.selectedNoteIds = std::move(ids);
  changed();
}

void MainViewModel::setSelectedNoteId(std::optional<int64_t> id) {
  library.selectedNoteId = id;
  changed();
}

void MainViewModel::setSelectedSourceAppId(std::optional<std::string> id) {
  library.selectedSourceAppId = std::move(id);
  changed();
}

} // namespace orv
