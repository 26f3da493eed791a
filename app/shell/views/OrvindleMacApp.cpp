#include "app/shell/views/OrvindleMacApp.h"
#include "app/shell/views/CaretBlinkTimeout.h"

#include "app/design/views/DesignStyle.h"

#include "app/agents/MeetingProjectReviewActionKey.h"
#include "app/backend/HeldTokenKeeper.h"
#include "app/dictation/panel/TakeNoteOutbox.h"
#include "app/dictation/panel/views/LocalUndoKeyFilter.h"
#include "app/dictation/panel/views/QtTakeAlerts.h"
#include "app/dictation/panel/views/WindowTakePanel.h"
#include "app/meetings/detection/MeetingTraceLog.h"
#include "app/meetings/hotkeys/UnfinishedMeetingStore.h"
#include "app/meetings/panel/views/MeetingLivePanel.h"
#include "app/meetings/prompt/views/MeetingPromptWindow.h"
#include "app/meetings/views/OpenFinishedMeetingNote.h"
#include "app/notch/views/NotchMomentPanel.h"
#include "app/notes/recording/FullScreenRecordingFlow.h"
#include "app/notes/recording/UnfinishedRecordingStore.h"
#include "app/notes/recording/views/FullScreenRecordingView.h"
#include "app/notices/DictationGateNoticeController.h"
#include "app/notices/NoticeActions.h"
#include "app/notices/PillNudgeController.h"
#include "app/notices/PillPromptController.h"
#include "app/notices/views/MilestonePanel.h"
#include "app/notices/views/NoticeCardWindow.h"
#include "app/notices/views/OwnControlAreas.h"
#include "app/notices/views/PromptCardWindow.h"
#include "app/onboarding/flow/DictationPlacement.h"
#include "app/shell/AppMeetingCoordinator.h"
#include "app/shell/DIContainer.h"
#include "app/shell/OrderlyQuit.h"
#include "app/shell/views/AppTrayIcon.h"
#include "app/shell/views/ClosedWindowNotice.h"
#include "app/shell/views/ContainerPanelSources.h"
#include "app/shell/views/ContainerServices.h"
#include "app/shell/views/HeldSignInQuitQuestion.h"
#include "app/shell/views/MainView.h"
#include "app/shell/views/MeetingSetupAlertBox.h"
#include "app/shell/views/NotchFirstUseQuestion.h"
#include "app/shell/views/NotchTakeMoments.h"
#include "app/shell/views/NotchTakePill.h"
#include "app/shell/views/RootView.h"
#include "app/shell/views/SingleInstanceGate.h"
#include "app/shell/views/UnfinishedNoteOffer.h"
#include "app/state/FollowUpServices.h"
#include "base/ApplicationEnd.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/NotificationCenter.h"
#include "base/ParkedExecutor.h"
#include "base/SettingsStore.h"
#include "base/WorkerPool.h"
#include "platform/accessibility/DbusAccessibility.h"
#include "platform/accessibility/WaylandWorkspace.h"
#include "platform/network/NetworkMonitor.h"
#include "platform/paste/PasteAccess.h"
#include "platform/paste/PortalPasteKeys.h"
#include "platform/paste/QtPasteboard.h"
#include "platform/paste/VirtualKeyboardPasteKeys.h"
#include "platform/paste/WlrDataControlPasteboard.h"
#include "platform/paste/XTestPasteKeys.h"
#include "platform/screens/ReduceMotion.h"
#include "platform/screens/ScreenRect.h"
#include "platform/screens/X11Screens.h"
#include "platform/workspace/DesktopSession.h"
#include "platform/workspace/SwayIpc.h"
#include "platform/workspace/X11Workspace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace orv {

namespace {

// The clipboard a take goes onto: X11's CLIPBOARD through Qt; in a Wayland session the wlr
// data-control clipboard (KWin, wlroots), which a client without the keyboard focus may set,
// else XWayland's CLIPBOARD (GNOME bridges it to its Wayland clients).
std::unique_ptr<Pasteboard> makePasteboard(const DesktopSession& session) {
  if (session.wayland) {
    auto wlr = std::make_unique<WlrDataControlPasteboard>(session.waylandDisplay);
    if (wlr->isAvailable() || !session.hasX11Display())
      return wlr;
  }
  return std::make_unique<QtPasteboard>();
}

// The paste chord: XTest on X11; in a Wayland session the virtual keyboard of wlroots
// compositors, else the desktop's RemoteDesktop portal (KDE starts it without asking; GNOME and
// others may ask the user, so the first take explains first). Made ready at start, so the first
// take does not wait for it.
std::unique_ptr<PasteKeys> makePasteKeys(const DesktopSession& session) {
  if (!session.wayland)
    return std::make_unique<XTestPasteKeys>();
  if (session.compositor == DesktopSession::Compositor::wlroots) {
    auto keys = std::make_unique<VirtualKeyboardPasteKeys>(session.waylandDisplay);
    keys->prepare();
    return keys;
  }
  PortalPasteKeys::Options options;
  options.asksUser = session.compositor != DesktopSession::Compositor::kde;
  options.settings = &SettingsStore::standard();
  options.waylandDisplay = session.waylandDisplay;
  auto keys = std::make_unique<PortalPasteKeys>(options);
  keys->prepare();
  return keys;
}

} // namespace

// Where a take's text goes on this desktop: the CLIPBOARD, the focused field over AT-SPI, the
// paste keys over XTest and the take's notices as message boxes. The field is spoken to over
// AT-SPI's D-Bus interfaces: libatspi can deadlock for good when an application's cache signal
// arrives during one of its own requests.
struct DesktopDelivery {
  DesktopDelivery() {
    if (session.wayland)
      PasteAccess::shared().useWayland(&pasteboard, &pasteKeys);
  }
  // The clipboard and the keys of the session go with it: nothing asks after them then.
  ~DesktopDelivery() {
    if (PasteAccess::shared().pasteboard() == &pasteboard)
      PasteAccess::shared().useWayland(nullptr, nullptr);
  }
  DesktopSession session = DesktopSession::current();
  std::unique_ptr<Pasteboard> ownedPasteboard = makePasteboard(session);
  Pasteboard& pasteboard = *ownedPasteboard;
  std::unique_ptr<PasteKeys> ownedPasteKeys = makePasteKeys(session);
  PasteKeys& pasteKeys = *ownedPasteKeys;
  // An xterm's window and its PRIMARY selection, on X11 or XWayland (Qt speaks X11 there).
  std::unique_ptr<XTestPasteKeys> x11Focus =
      session.hasX11Display() ? std::make_unique<XTestPasteKeys>() : nullptr;
  QtPasteboard primary;
  QtTakeAlerts alerts;
  NotchTakeMoments moments;
  // The style question before the first matched take into a destination.
  NotchFirstUseQuestion firstUse{pasteboard};
  // The takes' follow-up actions: the desktop's calendar and contacts, this pasteboard.
  FollowUpServices followUps{&pasteboard};
  std::shared_ptr<DbusAccessibility> accessibility =
      std::make_shared<DbusAccessibility>(DbusAccessibility::Options{[] {
        auto front = Workspace::shared().frontmostApplication();
        return front ? front->processIdentifier : 0;
      }});
};

OrvindleMacApp::OrvindleMacApp(std::vector<std::string> arguments)
    : OrvindleMacApp(std::move(arguments), Services{}) {}

namespace {

// X11's active window says nothing of native Wayland windows: in a Wayland session the front
// application is asked of AT-SPI (on a connection of its own, which needs no front process)
// and sway; XWayland's display only opens addresses and activates X11 windows.
std::shared_ptr<Workspace> makeWorkspace() {
  const DesktopSession session = DesktopSession::current();
  if (!session.wayland)
    return X11Workspace::connect();
  auto atspi = std::make_shared<DbusAccessibility>(DbusAccessibility::Options{});
  WaylandWorkspace::Options options;
  // Each request short, so that the workspace's look-up thread is soon free again.
  options.activeProcess = [atspi] {
    std::optional<int> pid;
    atspi->withRequestTimeout(std::chrono::milliseconds(250),
                              [&] { pid = atspi->activeApplicationProcess(); });
    return pid;
  };
  if (const char* sway = std::getenv("SWAYSOCK"))
    options.swaySocket = sway;
  if (session.xwayland)
    options.xwayland = X11Workspace::connect();
  return std::make_shared<WaylandWorkspace>(std::move(options));
}

} // namespace

namespace {

// On sway the focus is often on a native Wayland window, of which XWayland knows nothing: sway
// tells the output it is on, so a take goes there rather than where the pointer last crossed an
// X window.
void followSwaysFocusedOutput() {
  const char* socket = std::getenv("SWAYSOCK");
  if (!socket || !*socket || !DesktopSession::current().wayland)
    return;
  X11Screens::shared().setFocusedArea(
      [sway = SwayIpc(socket, std::chrono::milliseconds(100))]() -> std::optional<ScreenRect> {
        const auto output = sway.focusedOutput();
        if (!output)
          return std::nullopt;
        return ScreenRect{double(output->x), double(output->y), double(output->width),
                          double(output->height)};
      });
}

// The main window's frame, decorations included, in the screens' bottom-up coordinates while
// it is shown; the verification card keeps clear of its top.
std::optional<ScreenRect> shownFrame(const QWidget& window) {
  if (!window.isVisible() || window.isMinimized())
    return std::nullopt;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary)
    return std::nullopt;
  const QRect f = window.frameGeometry();
  const QRect p = primary->geometry();
  return flippedRect({double(f.x()), double(f.y()), double(f.width()), double(f.height())},
                     double(p.y() + p.height()));
}

// The floating notices draw in windows of their own on the desktop's screens.
void showNoticesOnTheDesktop(const QWidget& mainWindow) {
  Clock& clock = Clock::system();
  Executor& main = MainExecutor::shared();
  auto reduceMotion = [] { return ReduceMotion::isOn(); };
  auto& nudges = PillNudgeController::shared();
  nudges.configure({{&main, &X11Screens::shared(), reduceMotion,
                     NoticeCardWindow::nudgeFactory(nudges, clock, reduceMotion)},
                    {}});
  auto& gate = DictationGateNoticeController::shared();
  gate.configure({{&main, &X11Screens::shared(), reduceMotion,
                   NoticeCardWindow::gateFactory(gate, clock, reduceMotion)}});
  PillPromptController::Environment prompt;
  prompt.main = &main;
  prompt.screens = &X11Screens::shared();
  prompt.makePanel = PromptCardWindow::factory(main, clock, reduceMotion);
  // The controller outlives the window: once the window is gone there is nothing to keep clear of.
  prompt.mainWindowFrame = [window = QPointer<const QWidget>(&mainWindow)] {
    return window ? shownFrame(*window) : std::nullopt;
  };
  // Nor may it cover what the user presses in our other windows, the nudge card included.
  prompt.controlsToKeepClear = [] {
    auto card = std::dynamic_pointer_cast<PromptCardWindow>(PillPromptController::shared().panel());
    return OwnControlAreas::collect(card ? card->panel() : nullptr);
  };
  PillPromptController::shared().configure(std::move(prompt));
  MilestonePanel::attach(MilestoneCelebrationController::shared(), clock, reduceMotion);
}

// The meeting prompt hangs from the notch; the setup status is a message box.
void showMeetingPromptOnTheDesktop() {
  AppMeetingCoordinator::shared().configure(
      {&X11Screens::shared(), MeetingPromptWindow::factory(Clock::system()), showMeetingSetupAlert,
       [](std::int64_t noteID) { openFinishedMeetingNote(noteID); }});
}

// Each take of the application is shown in a floating panel window of its own, and in a pill
// over the notch of the primary screen when the placement allows it, and delivered to the
// desktop.
AppDelegate::Environment takeWindows(DesktopDelivery& delivery) {
  AppDelegate::Environment env;
  env.takeDesktop.pasteboard = &delivery.pasteboard;
  env.takeDesktop.accessibility = delivery.accessibility.get();
  env.takeDesktop.pasteKeys = &delivery.pasteKeys;
  env.takeDesktop.takeAlerts = &delivery.alerts;
  env.takeDesktop.x11FocusPaste = delivery.x11Focus.get();
  if (delivery.x11Focus)
    env.takeDesktop.primaryPasteboard = &delivery.primary;
  env.moments = &delivery.moments;
  env.firstUse = &delivery.firstUse;
  NotchFirstUseQuestion* firstUse = &delivery.firstUse;
  env.returnFocus = [firstUse](const Workspace::Application& app) { firstUse->returnFocus(app); };
  env.followUps = &delivery.followUps;
  // A take still transcribed at quit waits with the kept recordings for the next start.
  env.keepTakeForNextStart = [](const FloatingPanelController::RecordingResult& audio,
                                std::optional<int64_t> userId) {
    return UnfinishedRecordingStore::keep(UnfinishedRecordingStore::defaultRoot(), audio.fileURL,
                                          audio.data, Clock::system().wallNow(), userId);
  };
  env.releaseKeptTake = [](const std::filesystem::path& kept) {
    UnfinishedRecordingStore::release(kept);
  };
  env.makeTakePanel = [] {
    X11Screens& screens = X11Screens::shared(); // needs the running GUI application
    auto makePill = [&screens] {
      return std::make_unique<NotchTakePill>(screens, Clock::system(), MainExecutor::shared(),
                                             ContainerPanelSources::make());
    };
    return std::make_shared<WindowTakePanel>(WindowTakePanel::Environment{
        screens, Clock::system(), MainExecutor::shared(), SettingsStore::standard(),
        ContainerPanelSources::make(), makePill});
  };
  Pasteboard* pasteboard = &delivery.pasteboard;
  env.makeLivePanel = [pasteboard](std::shared_ptr<MeetingLiveModel> model) {
    MeetingPanelView::Services services{Clock::system(), MainExecutor::shared(), *pasteboard,
                                        NotificationCenter::defaultCenter(),
                                        &SettingsStore::standard()};
    return std::make_shared<MeetingPanelController>(
        std::move(model), MeetingPanelController::Environment{X11Screens::shared(), Clock::system(),
                                                              MainExecutor::shared(),
                                                              MeetingLivePanel::factory(services)});
  };
  return env;
}

// The full-screen recordings in the window that hold a recording not saved yet.
std::vector<FullScreenRecordingFlow*> heldRecordings(QWidget& window) {
  std::vector<FullScreenRecordingFlow*> held;
  // The screen is the main view's child of that name (its class has no meta-object of its own).
  for (auto* child : window.findChildren<QWidget*>("fullScreenRecording"))
    if (auto* view = dynamic_cast<FullScreenRecordingView*>(child);
        view && view->flow().holdsUnsavedRecording())
      held.push_back(&view->flow());
  return held;
}

// The account the marks of meetings and recordings are made under.
AppDelegate::Environment withSignedInUser(AppDelegate::Environment env,
                                          std::function<std::optional<int64_t>()> user) {
  env.signedInUserId = std::move(user);
  return env;
}

} // namespace

struct OrvindleMacApp::KeptNotes {
  std::optional<int64_t> user;
  std::vector<UnfinishedMeetingStore::Kept> meetings;
  std::vector<UnfinishedRecordingStore::Kept> recordings;
};

void OrvindleMacApp::offerUnfinishedNotes() {
  QPointer<OrvindleMacApp> self(this);
  const auto user = signedInUserId();
  const auto meetingsFolder = UnfinishedMeetingStore::meetingsFolder();
  const auto recordingsRoot = UnfinishedRecordingStore::defaultRoot();
  WorkerPool::shared().post([self, user, meetingsFolder, recordingsRoot] {
    auto kept = std::make_shared<KeptNotes>(
        KeptNotes{user, UnfinishedMeetingStore::list(meetingsFolder, user),
                  UnfinishedRecordingStore::list(recordingsRoot, user)});
    MainExecutor::shared().post([self, kept] {
      if (self && self->unfinishedNotes_ && self->signedInUserId() == kept->user)
        self->offerKept(*kept);
    });
  });
}

void OrvindleMacApp::offerKept(const KeptNotes& found) {
  std::vector<UnfinishedNoteOffer::Item> items;
  for (auto& kept : found.meetings) {
    UnfinishedNoteOffer::Item item{false, kept.startedAt, kept.seconds, kept.readable,
                                   kept.tooShort()};
    item.make = [this, recording = kept.recording,
                 at = kept.startedAt](std::function<void()> done) {
      appDelegate_->meetings().finishUnfinishedRecording(recording, std::move(done), at);
    };
    item.remove = [kept] { UnfinishedMeetingStore::remove(kept); };
    items.push_back(std::move(item));
  }
  for (auto& kept : found.recordings) {
    UnfinishedNoteOffer::Item item{true, kept.startedAt, kept.seconds, kept.readable,
                                   kept.tooShort()};
    item.make = [this, kept](std::function<void()> done) {
      auto* main = qobject_cast<MainView*>(window_->rootView()->content());
      if (!main || !main->model().openKeptRecording(kept))
        Log::line("Recording", "A kept recording waits: a recording screen is already open");
      done();
    };
    item.remove = [folder = kept.folder] { UnfinishedRecordingStore::release(folder); };
    items.push_back(std::move(item));
  }
  Log::line("Unfinished", std::to_string(items.size()) +
                              " kept meeting(s) and recording(s) of this account to offer");
  unfinishedNotes_->offer(std::move(items));
}

std::optional<int64_t> OrvindleMacApp::signedInUserId() const {
  if (appState_ && appState_->user())
    return appState_->user()->id;
  return std::nullopt;
}

OrvindleMacApp::OrvindleMacApp(std::vector<std::string> arguments, Services services)
    : delivery_(std::make_unique<DesktopDelivery>()),
      appDelegate_(std::make_unique<AppDelegate>(
          arguments,
          withSignedInUser(takeWindows(*delivery_), [this] { return signedInUserId(); }))) {
  ContainerServices::provideStandards();
  ApplicationEnd::setBegun(false);
  uiSnapshot_ = std::find(arguments.begin(), arguments.end(), "--ui-snapshot") != arguments.end();
  SettingsStore& settings = services.settings ? *services.settings : SettingsStore::standard();
  settings.registerDefaults(
      {{"meetAutoRecordEnabled", false}, {"dictationPlacement", std::string("notch")}});

  // One executor per process, never destroyed: a reply that reaches a worker after this object
  // is gone (quitting, a test's end) still posts to a live executor, and the task it posts finds
  // its owner gone.
  static QtMainExecutor* const processExecutor = new QtMainExecutor(qApp);
  mainExecutor_ = processExecutor;
  MainExecutor::install(mainExecutor_);
  // A diagnostic launch prints only its own report: nothing may reach the secret store, the
  // audio server or the speech layer before it, so it builds no services and no window. The
  // tab probe reads the front application and its window, quietly.
  const bool tabProbe =
      std::find(arguments.begin(), arguments.end(), "--tab-probe") != arguments.end();
  if (appDelegate_->isDiagnosticLaunch() && !tabProbe)
    return;
  // The front application and its changes come from the X display; in a Wayland session from
  // AT-SPI and the compositor; without either the empty workspace keeps answering (nothing in
  // front).
  if ((workspace_ = makeWorkspace()))
    Workspace::setShared(workspace_);
  else if (!tabProbe)
    Log::line("Workspace", "no X display: the front application is not followed");
  Accessibility::setShared(delivery_->accessibility);
  if (appDelegate_->isDiagnosticLaunch())
    return;
  delivery_->followUps.connect();
  // The network is watched from launch, so the sign-in and onboarding screens read its state
  // rather than the monitor's starting guess.
  NetworkMonitor::shared();
  undoKeyFilter_ = std::make_unique<LocalUndoKeyFilter>([this](const KeyEvent& e) {
    AppUndoKeys& keys = appDelegate_->undoKeys();
    return keys.hasLocalMonitors() && keys.localKeyDown(e);
  });
  qApp->installEventFilter(undoKeyFilter_.get());
  appearance_ = std::make_unique<DesktopAppearance>();
  // Fusion with the design's scroll bars: the palettes below are drawn the same on every desktop.
  QApplication::setStyle(new DesignStyle);

  auto lazy = [](auto* given, auto get) -> decltype(*given) { return given ? *given : get(); };
  auto& notesCache = lazy(services.notesCache,
                          [] -> NotesCacheManager& { return DIContainer::shared().notesCache(); });
  auto& tokens = lazy(services.tokens,
                      [] -> SessionTokenStore& { return DIContainer::shared().sessionTokens(); });
  auto& backend = lazy(services.backend,
                       [] -> AccountBackend& { return DIContainer::shared().accountBackend(); });
  auto& agentNotes = lazy(services.agentNotes,
                          [] -> AgentNotesConnection& { return AgentNotesConnection::shared(); });
  appState_ = std::make_unique<AppState>(
      AppState::Dependencies{settings, notesCache, tokens, backend, agentNotes, appearance_.get(),
                             *mainExecutor_, &WorkerPool::shared()});

  postNotification = [](const std::string& name) {
    NotificationCenter::defaultCenter().post(name);
  };
  RecordingMenu::Actions menu;
  menu.post = [this](const std::string& name) {
    if (postNotification)
      postNotification(name);
  };
  menu.reviewMeetingProjects = [this] {
    return reviewMeetingProjects ? reviewMeetingProjects
                                 : MeetingProjectReviewActionKey::meetingProjectReviewAction();
  };
  menu.teachMyVoice = [this] { delivery_->moments.openTeach(); };
  // Nothing while a meeting starts, records or is being processed: the setup's alert would
  // stand in front of it.
  menu.googleMeetSetup = [] {
    if (GoogleMeetRecordingCoordinator::shared().isPillBusy())
      return;
    MainExecutor::shared().post([] { GoogleMeetRecordingCoordinator::shared().showSetupStatus(); });
  };
  menu.previewMeetingPrompt = [this] {
    previewAsked_ = true;
    GoogleMeetRecordingCoordinator::shared().preview();
  };
  // A preview left up goes with the session.
  appState_->observe([this] {
    if (previewAsked_ && !appState_->isAuthenticated())
      GoogleMeetRecordingCoordinator::shared().endPreviewIfShown();
  });
  // Linux screens have no camera housing: the primary screen carries a virtual notch.
  menu.anyScreenHasNotch = [] { return anyScreenHasNotch(X11Screens::shared()); };
  window_ = std::make_unique<MainWindow>(*appState_, settings, std::move(menu), uiSnapshot_);
  followSwaysFocusedOutput();
  showNoticesOnTheDesktop(*window_);
  showMeetingPromptOnTheDesktop();
  // The notch's cards are there from launch: the settings' "Teach my voice…" opens the teach
  // card before the first take has made them.
  delivery_->moments.controller();
  NoticeActions::setActivateApplication([this] { showWindow(); });

  // Closing the window hides it: Orvindle runs on with its keys, its meetings and its
  // recordings until it is quit.
  QApplication::setQuitOnLastWindowClosed(false);
  window_->quit = [this] { quitAsked(); };
  if (auto* gate = SingleInstanceGate::processGate()) {
    gate->onShowRequested = [this] { showWindow(); };
    gate->onKeyChord = [this](const KeyChordRequest& request) {
      return appDelegate_->handleKeyChord(request);
    };
  }
  orderlyQuit_ = std::make_unique<OrderlyQuit>(
      *mainExecutor_, [](int status) { QCoreApplication::exit(status); }, quitSaveSeconds);
  orderlyQuit_->add({"meeting",
                     [this] {
                       auto& meetings = appDelegate_->meetings();
                       return appDelegate_->isMeetingCapturing() ||
                              meetings.meetingOperationInProgress;
                     },
                     [this] {
                       if (appDelegate_->isMeetingCapturing())
                         appendMeetingTrace("stop reason=quit");
                       appDelegate_->meetings().stopMeetingRecording();
                     }});
  // A take is finished as its release finishes it and kept as a note; one still transcribed when
  // the time runs out keeps its audio for the next start. Takes finishing behind the newest one
  // are waited for too.
  const auto takes = [this] {
    const HotkeyGestures& keys = appDelegate_->hotkeys();
    auto all = keys.takesClosing();
    if (const auto& current = keys.floatingPanelController())
      all.push_back(current);
    return all;
  };
  const auto any = [takes](auto test) {
    const auto all = takes();
    return std::any_of(all.begin(), all.end(), test);
  };
  orderlyQuit_->add({"take", [any] { return any([](const auto& t) { return t->holdsQuit(); }); },
                     [takes] {
                       for (const auto& t : takes())
                         t->finishForQuit();
                     },
                     [takes] {
                       for (const auto& t : takes())
                         t->quitTimeRanOut();
                     },
                     [any] { return any([](const auto& t) { return t->awaitsAudio(); }); },
                     [takes] { // a take whose card waits with its audio (failed, empty) keeps it
                       for (const auto& t : takes())
                         if (!t->holdsQuit())
                           t->finishForQuit();
                     }});
  orderlyQuit_->add({"full-screen recording", [this] { return !heldRecordings(*window_).empty(); },
                     [this] {
                       for (auto* flow : heldRecordings(*window_))
                         flow->saveBeforeQuit();
                     }});
  if (!uiSnapshot_) {
    // What the last run lost before its notes were saved, once the session is known.
    unfinishedNotes_ = std::make_unique<UnfinishedNoteOffer>(*window_);
    connect(window_->rootView(), &RootView::launchFinished, this, [this] {
      if (appState_->isAuthenticated())
        offerUnfinishedNotes();
    });
    tray_ = std::make_unique<AppTrayIcon>(
        AppTrayIcon::Actions{[this] { showWindow(); }, [this] { quitAsked(); }});
    if (!tray_->showWhereAvailable())
      Log::line("App", "No tray on this desktop: start Orvindle again to show its window");
    closedNotice_ = std::make_unique<ClosedWindowNotice>(
        settings, [tray = tray_.get()] { return tray->isShown(); });
    window_->closed = [notice = closedNotice_.get()] { notice->windowClosed(); };
  }

  quitSignals_ = std::make_unique<QuitSignalWatcher>([this] { requestQuit(); });
  heldToken_ = std::make_unique<HeldTokenKeeper>(KeychainManager::shared(), *mainExecutor_,
                                                 WorkerPool::shared());
  heldToken_->start();
  heldSignInQuit_ = std::make_unique<HeldSignInQuitQuestion>();
  caretBlink_ = std::make_unique<CaretBlinkTimeout>();
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    ApplicationEnd::setBegun(true); // the loop has ended: no alert may wait for an answer now
    // Take notes the notes cache could not seal yet (a locked keyring) go with the process
    // otherwise: their audio waits with the kept recordings for the next start.
    if (!uiSnapshot_)
      DIContainer::shared().takeNoteOutbox().keepUnwrittenForQuit(
          [](const std::string& audio, int64_t userId) {
            return UnfinishedRecordingStore::keep(UnfinishedRecordingStore::defaultRoot(), {},
                                                  std::vector<uint8_t>(audio.begin(), audio.end()),
                                                  Clock::system().wallNow(), userId)
                .has_value();
          });
    appDelegate_->applicationWillTerminate();
  });
}

OrvindleMacApp::~OrvindleMacApp() {
  if (auto* gate = SingleInstanceGate::processGate()) {
    gate->onShowRequested = nullptr;
    gate->onKeyChord = nullptr;
  }
  if (window_)
    window_->closed = nullptr;
  closedNotice_.reset();
  tray_.reset();
  unfinishedNotes_.reset();
  // The delegate's takes go first, in the reverse of their making: their panels are windows,
  // they watch the workspace and post to the main executor, so they end while all of these
  // are still there, and what they post on the way out runs here on the main thread.
  undoKeyFilter_.reset();
  appDelegate_.reset();
  QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
  NoticeActions::setActivateApplication(nullptr);
  // The notice windows go with the application; the controllers stay for the process.
  PillNudgeController::shared().configure({});
  DictationGateNoticeController::shared().configure({});
  PillPromptController::shared().configure({});
  AppMeetingCoordinator::shared().configure({});
  window_.reset();
  appState_.reset();
  if (workspace_ && &Workspace::shared() == workspace_.get())
    Workspace::setShared(nullptr);
  if (&Accessibility::shared() == delivery_->accessibility.get())
    Accessibility::setShared(nullptr);
  MainExecutor::install(nullptr);
  // What was posted on the way here runs now, on this thread, while the application is still
  // there to free the windows it may hold.
  QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
  // What still waits for its turn (a fading panel's close, which holds the panel) never runs
  // now: it is freed here too rather than with the timers of the QApplication's teardown.
  mainExecutor_->dropPending();
}

void OrvindleMacApp::showWindow() {
  if (window_)
    window_->showAgain();
}

void OrvindleMacApp::requestQuit() {
  appDelegate_->hotkeys().quitBegun();
  if (orderlyQuit_)
    orderlyQuit_->request();
  else
    QCoreApplication::exit(0);
}

void OrvindleMacApp::quitAsked() {
  if (!heldSignInQuit_ || !window_ || !KeychainManager::shared().holdsToken())
    return requestQuit();
  showWindow(); // the tray's Quit may come while the window is closed
  heldSignInQuit_->ask(window_.get(), this, [this] { requestQuit(); });
}

void OrvindleMacApp::start() {
  if (window_)
    window_->show();
  QTimer::singleShot(0, this, [this] { appDelegate_->applicationDidFinishLaunching(); });
}

int OrvindleMacApp::run() {
  start();
  const int status = QApplication::exec();
  // The loop does not run again. Main-queue work that workers post from here on (a reply or a
  // read finishing during the teardown) is kept rather than run on another thread at the same
  // time as the teardown, or after it on objects that are gone.
  static ParkedExecutor afterTheLoop;
  MainExecutor::setDefault(&afterTheLoop);
  return status;
}

} // namespace orv
