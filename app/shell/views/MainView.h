#pragma once

#include "app/design/views/DesignAlert.h"
#include "app/settings/SettingsCategory.h"
#include "app/shell/MainViewModel.h"
#include "base/NotificationCenter.h"
#include "base/Signal.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class WhisperModelStore;

class AppState;
class IntegrationManager;
class LibraryDeletion;
class LibraryPageView;
class NoteAudioPlaybackController;
class NoteStarsManager;
class NotesCacheManager;
class NotesService;
class Pasteboard;
class NoteLeaveSaves;
class NetworkMonitor;
class TakeNoteOutbox;
class SettingsView;
class ShellButtonBody;

// The main window's content once a user is signed in: the sidebar (brand, search field,
// navigation, footer), the resize handle, the detail column with its top bar and page area,
// the full-screen recording over it all and the bulk-delete confirmation. The state its pages
// share lives in `model()`.
class MainView final : public QWidget {
  Q_OBJECT
public:
  // What the window works with; empty members take the application's own services.
  struct Environment {
    Clock* clock = nullptr;
    Executor* main = nullptr;
    NotificationCenter* notifications = nullptr;
    MainViewModel::FetchNotes fetchNotes;
    std::function<std::vector<Note>(std::vector<Note>)> applyingSources;
    // The library's backend and recordings: the bulk and single deletions go through them.
    NotesService* notesService = nullptr;
    NotesCacheManager* notesCache = nullptr;
    Pasteboard* pasteboard = nullptr; // the cards' "Copy Text"; the X clipboard when empty
    NoteStarsManager* stars = nullptr;
    // The cards' apps row (none when empty) and the connected-apps page (the application's
    // registry when empty).
    IntegrationManager* integrations = nullptr;
    // A page above the library (dictation, connected apps, insights, settings); the real pages
    // when empty or
    // when it gives nullptr.
    std::function<QWidget*(MainView&, SidebarItem)> makePage;
    // The full-screen recording; the application's when empty.
    std::function<QWidget*(MainView&)> makeRecording;
    std::function<bool()> reduceMotion;
    std::function<bool(const std::string&)> openURL;
    NoteAudioPlaybackController* noteAudioPlayer = nullptr;
    // The speech model the dictation page reports on; none: no report.
    WhisperModelStore* speechModel = nullptr;
    // The network coming back retries an account that could not be loaded; none: not followed.
    NetworkMonitor* network = nullptr;
    TakeNoteOutbox* outbox = nullptr; // the take notes waiting for the backend; none: not shown
  };

  // The application's window: every service is the application's own.
  explicit MainView(AppState& state, QWidget* parent = nullptr);
  MainView(AppState& state, Environment environment, QWidget* parent = nullptr);
  ~MainView() override;

  MainViewModel& model() { return *model_; }
  AppState& appState() { return state_; }
  NoteAudioPlaybackController& noteAudioPlayer();
  NoteLeaveSaves& leaveSaves();

  // Follows the application state; the root view calls it after a change.
  void refresh();
  void openSettings(SettingsCategory category, std::optional<std::string> section = {});

  SettingsView* settingsView() const;
  QWidget* libraryPage() const;
  LibraryPageView* libraryPageView() const { return library_; }
  LibraryDeletion& deletion() { return *deletion_; }
  QWidget* pageAbove() const { return above_; }
  QWidget* recordingView() const { return recording_; }
  DesignAlert* deleteConfirmation() const { return alert_; }
  bool reduceMotion() const;
  // Transitions run once the view is on screen, and never under reduce motion.
  bool animates() const;

  // The social profiles' addresses (build settings).
  static const char* instagramURL();
  static const char* tiktokURL();
  static const char* youtubeURL();

protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

public:
  class SocialLinkButton;
  class ResizeHandle;
  class SearchField;
  class Avatar;

private:
  void build();
  QWidget* buildSidebar();
  QWidget* buildTopBar();
  ShellButtonBody* makeRow(const QString& label, const char* symbol, const char* name);
  void installShortcuts();
  void observeRecordingCommands();
  void sync();
  void syncRouting();
  void syncRecording();
  void syncAlert();
  void buildLibrary();
  QWidget* makeAbovePage(SidebarItem page);
  SettingsView* makeSettings();
  void layoutPages();

  AppState& state_;
  Environment env_;
  std::unique_ptr<NoteAudioPlaybackController> ownedPlayer_;
  std::unique_ptr<MainViewModel> model_;
  std::unique_ptr<NoteLeaveSaves> leaveSaves_;
  int modelToken_ = 0;
  int networkToken_ = 0;
  bool syncing_ = false;
  bool appeared_ = false;

  QWidget* shell_ = nullptr;
  QWidget* sidebar_ = nullptr;
  QScrollArea* sidebarScroll_ = nullptr;
  QLabel* brandName_ = nullptr;
  SearchField* search_ = nullptr;
  ShellButtonBody* searchButton_ = nullptr;
  std::map<SidebarItem, ShellButtonBody*> rows_;
  std::map<SidebarItem, QLabel*> rowLabels_;
  ShellButtonBody* settingsRow_ = nullptr;
  ShellButtonBody* privacyRow_ = nullptr;
  ShellButtonBody* termsRow_ = nullptr;
  std::vector<QLabel*> footerLabels_;
  QWidget* socialLinks_ = nullptr;
  std::vector<SocialLinkButton*> socialButtons_;
  ResizeHandle* handle_ = nullptr;
  ShellButtonBody* toggle_ = nullptr;
  QLabel* title_ = nullptr;
  QWidget* tabBar_ = nullptr;
  ShellButtonBody* account_ = nullptr;
  Avatar* avatar_ = nullptr;
  QWidget* pageArea_ = nullptr;
  LibraryPageView* library_ = nullptr;
  std::unique_ptr<Pasteboard> ownedPasteboard_;
  std::unique_ptr<LibraryDeletion> deletion_;
  std::vector<std::pair<Signal<>*, Signal<>::Connection>> playerTokens_;
  bool pageChanging_ = false; // the page changed the state and redraws itself
  QPointer<QWidget> above_;
  std::optional<SidebarItem> abovePage_;
  bool themeRebuildQueued_ = false;
  std::string settingsIdentity_;
  QPointer<QWidget> recording_;
  std::optional<bool> shownCollapsed_;
  std::optional<std::pair<SidebarItem, bool>> shownPage_;
  QPointer<DesignAlert> alert_;
  std::vector<NotificationCenter::Token> recordingObservers_;
};

} // namespace orv
