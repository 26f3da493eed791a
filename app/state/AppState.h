#pragma once

#include "app/agents/AgentNotesConnection.h"
#include "app/backend/Note.h"
#include "app/backend/NoteSourceContext.h"
#include "app/backend/ProfileImageResponse.h"
#include "app/backend/User.h"
#include "app/backend/UserResponse.h"
#include "app/design/AppearanceController.h"
#include "app/design/ThemePreference.h"
#include "app/notes/NotesCacheManager.h"
#include "app/state/AccountBackend.h"
#include "app/state/AccountLoadFailure.h"
#include "app/state/ProfileImage.h"
#include "app/state/SessionTokenStore.h"
#include "app/state/SidebarItem.h"
#include "app/state/SignInReason.h"
#include "base/Executor.h"
#include "base/OwnerThread.h"
#include "base/SettingsStore.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orv {

// The one app-wide state of the signed-in account, its notes, the profile photo, the main
// window's selection and the colour theme. Main thread only. Setting a field runs its change
// effects (the settings mirror of the account, the notes cache, the notes bridge, the theme) and
// then tells the observers.
class AppState {
public:
  struct Dependencies {
    SettingsStore& settings;
    NotesCacheManager& notesCache;
    SessionTokenStore& tokens;
    AccountBackend& backend;
    AgentNotesConnection& agentNotes;
    AppearanceController* appearance = nullptr;
    Executor& main;
    // Where a locked keyring is asked again; none: `main`.
    Executor* background = nullptr;
  };
  // Who may always replay onboarding: settings of the build, in lower case.
  struct ReplayOwners {
    std::set<std::string> emails;
    std::string firstName;
    static ReplayOwners ofBuild();
  };

  explicit AppState(Dependencies deps, ReplayOwners owners = ReplayOwners::ofBuild());
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  const std::optional<User>& user() const { return user_; }
  // The signed-in user, else, while the session stands without its record (the backend was out
  // of reach), the one last seen on this computer: its id, e-mail and name, for the avatar.
  std::optional<User> lastKnownUser() const;
  void setUser(std::optional<User> user);
  bool isAuthenticated() const { return isAuthenticated_; }
  void setIsAuthenticated(bool value);
  bool isReplayingOnboarding() const { return isReplayingOnboarding_; }
  void setIsReplayingOnboarding(bool value);
  const std::vector<Note>& notes() const { return notes_; }
  void setNotes(std::vector<Note> notes);
  bool isLoadingNotes() const { return isLoadingNotes_; }
  void setIsLoadingNotes(bool value);
  const std::optional<ProfileImage>& profileImage() const { return profileImage_; }
  void assignProfileImage(std::optional<ProfileImage> image);
  SidebarItem selectedSidebarItem() const { return selectedSidebarItem_; }
  void setSelectedSidebarItem(SidebarItem item);
  bool showSettings() const { return showSettings_; }
  void setShowSettings(bool value);
  ThemePreference themePreference() const { return themePreference_; }
  void setThemePreference(ThemePreference theme);

  // The settings store the state mirrors the account into (the settings pane writes it too).
  SettingsStore& settings() const { return deps_.settings; }

  // Observers run on the main thread after every change.
  int observe(std::function<void()> observer);
  void stopObserving(int token);

  void updateUser(std::optional<User> user);
  void signOut();
  void loadCachedNotes();
  void loadCachedProfileImage();
  // `done` runs on the main thread when the photo request has ended.
  void refreshProfileImage(std::function<void()> done = {});
  // The photo the user picked: stretched to 512 x 512, stored as PNG. False when it does not
  // decode.
  bool setProfileImage(const std::vector<uint8_t>& imageBytes);
  void replaceNote(const Note& note);
  void removeNote(int64_t noteId);
  void removeNotes(const std::vector<int64_t>& noteIds);
  void refreshAgentNotesConnection();
  bool canReplayOnboarding() const;

  // Sets the user, signs in, loads the cached photo and notes and refreshes the photo.
  void establishSession(const User& user);
  // Restores the stored session at launch; `done` runs on the main thread once every change of
  // the restore has been applied.
  void restoreSession(std::function<void()> done);
  // Why the session is signed in without an account record (the restore's failure); none once
  // a user is set and when signed out.
  const std::optional<AccountLoadFailure>& accountLoadFailure() const {
    return accountLoadFailure_;
  }
  // Signed in without an account record: asks the backend for the session once more, as the
  // restore does, so that the account and its notes load once the server answers again. A
  // refused token ends the session (signs out). `done` runs on the main thread once the changes
  // are applied, at once when there is nothing to check; a check already running takes `done`.
  void recheckSession(std::function<void()> done);
  bool isCheckingSession() const { return !sessionCheckWaiters_.empty(); }
  // Why the start asks someone the settings name to sign in; none otherwise. While it is the
  // locked keyring, the token is read again every `keyringPace` on `background`, and the session
  // restored once the keyring opens.
  const std::optional<SignInReason>& signInReason() const { return signInReason_; }
  // The user chose to make a new account instead.
  void dismissSignInReason();
  static constexpr double keyringPace = 5;
  // A sign-out whose token the keyring could not remove (locked): removed before any restore.
  static constexpr const char* tokenRemovalPendingKey = "sessionTokenRemovalPending";
  // Locks to a live state while the state exists: for work that holds the state weakly.
  std::weak_ptr<AppState*> lifetime() const { return alive_; }
  // The provider of the notes bridge, bound to one account.
  AgentNotesConnection::NotesProvider makeNotesProvider(int64_t ownerId);

private:
  void changed();
  // Reads the token and asks the backend for the session; `ended` runs on the main thread.
  void checkSession(bool recheck, std::function<void()> ended);
  void waitForKeyring();
  void setSignInReason(std::optional<SignInReason> reason);
  void applyTheme();
  void unbindAgentNotes();

  Dependencies deps_;
  ReplayOwners owners_;
  std::shared_ptr<AppState*> alive_; // queued work holds it weakly

  std::optional<User> user_;
  bool isAuthenticated_ = false;
  bool isReplayingOnboarding_ = false;
  std::vector<Note> notes_;
  bool isLoadingNotes_ = false;
  std::optional<ProfileImage> profileImage_;
  std::optional<AccountLoadFailure> accountLoadFailure_;
  std::vector<std::function<void()>> sessionCheckWaiters_;
  std::optional<SignInReason> signInReason_;
  Cancellable keyringWait_;
  SidebarItem selectedSidebarItem_ = SidebarItem::dictation;
  bool showSettings_ = false;
  ThemePreference themePreference_ = ThemePreference::dark;

  std::map<int, std::function<void()>> observers_;
  int nextObserver_ = 1;
  OwnerThread thread_; // the main thread: views observe the state
};

} // namespace orv
