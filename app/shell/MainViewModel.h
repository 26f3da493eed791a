#pragma once

#include "app/backend/Note.h"
#include "app/backend/NotesResponse.h"
#include "app/backend/PocketType.h"
#include "app/backend/User.h"
#include "app/meetings/followups/FollowUpTabsModel.h"
#include "app/notes/recording/UnfinishedRecordingStore.h"
#include "app/settings/SettingsCategory.h"
#include "app/state/LibraryRules.h"
#include "app/state/SidebarItem.h"
#include "base/CancellationToken.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/NotificationCenter.h"
#include "base/Outcome.h"
#include "base/OwnerThread.h"
#include "base/OwnerToken.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class AppState;
class NoteAudioPlaybackController;
class NotesCacheManager;
class TakeNoteOutbox;

// The state the main window's pages share and the rules over it: which page shows, the search
// state, the sidebar's form and width, the notes refresh, the bulk-delete confirmation and the
// requests that reach the window from elsewhere (open Settings, the notes changed, open a
// note). Plain state on the main thread; the window draws it and is told of every change.
class MainViewModel {
public:
  using FetchNotes = std::function<Cancellable(std::function<void(Outcome<NotesResponse>)>)>;

  struct Dependencies {
    AppState& appState;
    Clock& clock;
    Executor& main; // the tasks and the later turn of the search field's focus
    // GET "/api/notes"; the reply arrives on `main`.
    FetchNotes fetchNotes;
    // Puts the locally kept sources onto notes that lack one (the notes cache's queue).
    std::function<std::vector<Note>(std::vector<Note>)> applyingSources;
    // The backend side of a bulk deletion; the library supplies it.
    std::function<void(std::vector<int64_t>)> bulkDeleteNotes;
    NoteAudioPlaybackController* noteAudioPlayer = nullptr;
    NotificationCenter* notifications = nullptr; // "notesDidChange", "openMeetingNote"
    std::function<FollowUpTabsModel::Draft(const MeetingAction&)> makeDraft;
    // The take notes waiting for the backend: counted in the notes list, and sent whenever the
    // backend answers a refresh or the network comes back. None: nothing waits.
    TakeNoteOutbox* outbox = nullptr;
  };

  static constexpr double collapsedWidth = 76;
  static constexpr double initialWidth = 248;
  static constexpr double minWidth = 220;
  static constexpr double maxWidth = 320;
  static constexpr double widthStep = 16;
  static constexpr double narrowThreshold = 820;
  static constexpr const char* refreshErrorText =
      "Couldn't refresh notes. Your current notes are still here. Check your connection and "
      "retry.";

  explicit MainViewModel(Dependencies deps);
  ~MainViewModel();
  MainViewModel(const MainViewModel&) = delete;
  MainViewModel& operator=(const MainViewModel&) = delete;

  // Observers run after every change of the model or of the application state it follows.
  int observe(std::function<void()> observer);
  void stopObserving(int token);

  // The window content came on screen: coerces the hidden Actions page, starts the first
  // refresh and listens for the application's notices.
  void appear();
  // The window content goes away: its tasks are cancelled and the notices no longer reach it.
  void disappear();
  bool isCancelled() const { return cancel_.isCancelled(); }

  // Fields, with the values every new window content starts with.
  bool sidebarCollapsed = false;
  bool sidebarAutoCollapsed = false;
  double sidebarWidth = initialWidth;
  std::optional<double> resizeStartWidth;
  SettingsCategory settingsCategory = SettingsCategory::general;
  std::optional<std::string> settingsSection;
  bool showRecording = false;
  PocketType recordingWorkflow = PocketType::email;
  // A recording an earlier run kept, whose note the recording screen about to open makes
  // instead of recording; taken by the screen.
  std::optional<UnfinishedRecordingStore::Kept> keptRecording;
  bool isBasicRecording = false;
  std::unique_ptr<FollowUpTabsModel> followUpTabs;
  // The library's search, selection, refresh and deletion state, shared with the library page.
  LibraryState library;
  bool refreshRequested = false;
  bool avatarHovering = false;

  // Pure rules.
  static SidebarItem currentPage(SidebarItem selected);
  // True when the text, without spaces and tabs (any horizontal space) at either end, is not
  // empty; line breaks count as typed.
  static bool hasSearchQuery(std::string_view text);
  static std::string_view label(SidebarItem item);
  static std::string_view symbol(SidebarItem item);
  // The first user-perceived character of the name, else of the e-mail, upper-cased; "U"
  // without either.
  static std::string avatarInitial(const std::optional<User>& user);
  static double clampWidth(double width);
  // "248 points": the whole points of the width, the fraction dropped.
  static std::string widthValueText(double width);
  static std::string deleteAlertMessage(std::size_t count);
  static std::string deleteButtonLabel(std::size_t count);
  // The settings page's identity: "<category>-<section>".
  static std::string settingsPageIdentity(SettingsCategory category,
                                          const std::optional<std::string>& section);

  // Rules over the state.
  SidebarItem currentPage() const;
  bool hasSearchQuery() const { return hasSearchQuery(library.searchText); }
  bool isSearchActive() const;
  bool isLibraryVisible() const;
  // The page shown above the library, if any.
  std::optional<SidebarItem> pageAboveLibrary() const;
  std::string topBarTitle() const;
  bool showsFollowUpTabBar() const;
  std::string avatarInitial() const;
  double sidebarColumnWidth() const { return sidebarCollapsed ? collapsedWidth : sidebarWidth; }
  bool isNavigationRowSelected(SidebarItem item) const;
  bool isSettingsRowSelected() const;
  bool isLegalRowSelected(SettingsCategory category) const;
  std::string settingsPageIdentity() const;

  // Operations.
  void openSettings(SettingsCategory category, std::optional<std::string> section = {});
  void revealNote(int64_t id);
  void openMeetingNote(int64_t id);
  void selectSidebarItem(SidebarItem item);
  void clearSearch();
  // Expands the sidebar now and focuses the field on a later turn of the main executor.
  void revealSearchField();
  void setSearchText(std::string text);
  void setSearchFieldFocused(bool focused);
  void toggleSidebar();
  void windowWidthChanged(double width);
  void dragChanged(double translation);
  void dragEnded();
  // -1 for Left Arrow or decrement, +1 for Right Arrow or increment.
  void stepWidth(int direction);
  void recordingSaved(const Note& note);
  void recordingDismissed();
  void setShowRecording(bool show);
  // Opens the recording screen on a kept recording; false while a recording screen is open.
  bool openKeptRecording(UnfinishedRecordingStore::Kept kept);

  // Merges overlapping calls into one further fetch; `done` runs when this call's part has
  // ended (at once when it only marked a further refresh). Signed in without an account record,
  // it checks the session again first and then fetches the account's notes.
  void refreshNotes(std::function<void()> done = {});
  // The network monitor's value: when it comes back while the account could not be loaded,
  // the notes are refreshed (and so the session checked again).
  void networkChanged(bool connected);
  // The notes list's line on the take notes that wait, from the outbox.
  void updateWaitingNotes();
  void sendWaitingNotes();
  // "Try again" on a take note the backend refused.
  void retrySetAsideNote(const std::string& key);
  // "Send to <server>" on the notes an earlier version left.
  void sendEarlierNotes();
  void deleteSelectedNotes();
  void setShowDeleteConfirmation(bool show);
  void setSelectMode(bool on);
  void setSelectedNoteIds(std::set<int64_t> ids);
  void setSelectedNoteId(std::optional<int64_t> id);
  void setSelectedSourceAppId(std::optional<std::string> id);

  void changed();

private:
  void fetch(int64_t userId, std::function<void()> done);
  void recheckSession(std::function<void()> done);
  void appStateChanged();
  void handleNotice(const Notification& notice);

  Dependencies deps_;
  CancellationToken cancel_;
  std::optional<bool> lastNarrow_;
  std::optional<bool> lastConnected_;
  int outboxToken_ = 0;
  int appStateToken_ = 0;
  std::vector<NotificationCenter::Token> noticeTokens_;
  bool followingAppState_ = false;
  std::map<int, std::function<void()>> observers_;
  int nextObserver_ = 1;
  OwnerThread thread_; // the main thread: the window draws the model
  OwnerToken<MainViewModel> life_{this};
};

} // namespace orv
