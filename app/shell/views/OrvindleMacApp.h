#pragma once

#include "app/design/views/DesktopAppearance.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/views/MainWindow.h"
#include "app/shell/views/QtMainExecutor.h"
#include "app/shell/views/QuitSignalWatcher.h"
#include "app/state/AppState.h"

#include "platform/workspace/Workspace.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class AppTrayIcon;
class CaretBlinkTimeout;
class ClosedWindowNotice;
class HeldSignInQuitQuestion;
class HeldTokenKeeper;
class OrderlyQuit;
class UnfinishedNoteOffer;

struct DesktopDelivery;
class LocalUndoKeyFilter;

// The application type: the delegate first, then the settings it binds, the services, the
// application state and the one window with its "Recording" menu.
class OrvindleMacApp final : public QObject {
  Q_OBJECT
public:
  // Services of the run; the defaults are the process-wide ones.
  struct Services {
    SettingsStore* settings = nullptr;
    NotesCacheManager* notesCache = nullptr;
    SessionTokenStore* tokens = nullptr;
    AccountBackend* backend = nullptr;
    AgentNotesConnection* agentNotes = nullptr;
  };

  // Needs the QApplication to exist.
  explicit OrvindleMacApp(std::vector<std::string> arguments);
  OrvindleMacApp(std::vector<std::string> arguments, Services services);
  ~OrvindleMacApp() override;

  // Shows the window and runs the event loop; the exit status. Main-queue work posted after the
  // loop has ended never runs (the process ends after the application).
  int run();
  // Shows the window and schedules the launch hook, without running the loop (tests).
  void start();

  AppDelegate& appDelegate() { return *appDelegate_; }
  // The state and the window are absent in a diagnostic launch.
  AppState& appState() { return *appState_; }
  MainWindow& window() { return *window_; }
  bool isUiSnapshot() const { return uiSnapshot_; }
  // Brings the window back (a later start, the tray, a notice's action).
  void showWindow();
  // The menu's Quit, Ctrl+Q, the tray's Quit and SIGTERM: a meeting or a full-screen recording
  // still held is stopped and saved first, for at most `quitSaveSeconds`; a meeting whose note
  // is not made by then is offered again at the next start.
  void requestQuit();
  static constexpr double quitSaveSeconds = 10;
  // A quit the user asked for in the application (the menu, Ctrl+Q, the tray): while a sign-in
  // waits in memory for the keyring, it says so first (HeldSignInQuitQuestion).
  void quitAsked();

  // The focused window's project review action (published by a note's detail view).
  std::function<void()> reviewMeetingProjects;
  // Posts a named notification of the application ("startMeeting"...).
  std::function<void(const std::string&)> postNotification;

private:
  std::optional<int64_t> signedInUserId() const;
  // The meetings and full-screen recordings of this account an earlier run did not save: their
  // folders are read on a worker (a track may be long to decode, or no plain file at all), and
  // what is found is offered on the main thread while the same account is signed in.
  void offerUnfinishedNotes();
  struct KeptNotes;
  void offerKept(const KeptNotes& kept);
  // Installed as the shared one while the app runs; declared first so that it goes last,
  // after every take and window that watches it.
  std::shared_ptr<Workspace> workspace_;
  std::unique_ptr<DesktopDelivery> delivery_; // before the delegate, which uses it
  std::unique_ptr<AppDelegate> appDelegate_;
  std::unique_ptr<LocalUndoKeyFilter> undoKeyFilter_;
  bool uiSnapshot_ = false;
  QtMainExecutor* mainExecutor_ = nullptr; // the process's own, outlives this object
  std::unique_ptr<DesktopAppearance> appearance_;
  std::unique_ptr<AppState> appState_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<OrderlyQuit> orderlyQuit_;
  std::unique_ptr<QuitSignalWatcher> quitSignals_;
  std::unique_ptr<AppTrayIcon> tray_;
  std::unique_ptr<ClosedWindowNotice> closedNotice_;
  bool previewAsked_ = false; // a meeting prompt preview was shown from the menu
  std::unique_ptr<UnfinishedNoteOffer> unfinishedNotes_;
  std::unique_ptr<CaretBlinkTimeout> caretBlink_;
  std::unique_ptr<HeldTokenKeeper> heldToken_;
  std::unique_ptr<HeldSignInQuitQuestion> heldSignInQuit_;
};

} // namespace orv
