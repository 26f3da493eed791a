#include "app/shell/AppDelegate.h"

#include "app/dictation/enhancement/VoiceService.h"
#include "app/dictation/styler/InstructionCache.h"
#include "app/dictation/styler/SharedModel.h"
#include "app/dictation/text/StylePrompts.h"
#include "app/settings/TranscriptionLanguage.h"
#include "app/styles/PersonalStyleStore.h"
#include "app/styles/StyleEditObserver.h"

#include "app/backend/KeychainManager.h"
#include "app/dictation/capture/AudioRecorderService.h"
#include "app/dictation/capture/DictationSoundPlayer.h"
#include "app/dictation/capture/TakeSettings.h"
#include "app/dictation/coding/CodingVocabularyStore.h"
#include "app/dictation/destination/SourceContextStyle.h"
#include "app/dictation/panel/FloatingPanelController.h"
#include "app/dictation/panel/HeadlessTakePanel.h"
#include "app/dictation/transcription/SpeechModelStatus.h"
#include "app/dictation/transcription/TakeVocabulary.h"
#include "app/dictation/transcription/TraceLog.h"
#include "app/dictation/transcription/TraceLogProbe.h"
#include "app/dictation/transcription/WhisperModelStore.h"
#include "app/integrations/IntegrationManager.h"
#include "app/meetings/FoundationTranscriptCleaner.h"
#include "app/meetings/detection/GoogleMeetDetectionClient.h"
#include "app/meetings/detection/GoogleMeetRecordingCoordinator.h"
#include "app/meetings/detection/MeetingTraceLog.h"
#include "app/meetings/hotkeys/MeetingNoteStep.h"
#include "app/notices/DesktopNotice.h"
#include "app/notices/DictationGateNoticeController.h"
#include "app/notices/MilestoneCelebrationController.h"
#include "app/notices/NudgeCenter.h"
#include "app/notices/PillPromptController.h"
#include "app/settings/DictationKey.h"
#include "app/shell/AppDesktopShortcuts.h"
#include "app/shell/AppMeetingCoordinator.h"
#include "app/shell/AppMeetingServices.h"
#include "app/shell/DIContainer.h"
#include "app/shell/MeetingTranscriptsReason.h"
#include "app/state/FollowUpServices.h"
#include "app/state/TabProbe.h"
#include "app/styles/PersonStyleStore.h"
#include "app/styles/PersonStyleWriter.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/MainExecutor.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "base/WeakOwner.h"
#include "base/WorkerPool.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/hotkeys/ChordKeyMonitor.h"
#include "platform/hotkeys/DesktopKeys.h"
#include "platform/hotkeys/GnomeDesktop.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/hotkeys/KeyChordCommand.h"
#include "platform/hotkeys/X11KeyMonitor.h"
#include "platform/paste/PasteAccess.h"
#include "platform/workspace/Workspace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

namespace orv {

namespace {

// One take: its controller and the panel it is shown in. Both go one turn of the main executor
// after the take is let go, since a call of the panel may still be running then (the
// dismissal's own callback); the panel goes first, as it and its pill watch the controller's
// view model until they go (a take let go while it is still on screen, as at quit).
struct PanelTake {
  PanelTake(Executor& m, std::shared_ptr<FloatingPanelController::Panel> p)
      : main(m), panel(std::move(p)) {}
  Executor& main;
  std::shared_ptr<FloatingPanelController::Panel> panel;
  std::shared_ptr<FloatingPanelController> controller;
  ~PanelTake() {
    main.post([panel = std::move(panel), controller = std::move(controller)]() mutable {
      panel.reset();
      controller.reset();
    });
  }
};

} // namespace

AppDelegate::AppDelegate(std::vector<std::string> arguments)
    : AppDelegate(std::move(arguments), Environment{}) {}

AppDelegate::AppDelegate(std::vector<std::string> arguments, Environment env)
    : arguments_(std::move(arguments)), env_(std::move(env)),
      self_(std::make_shared<AppDelegate*>(this)) {
  fillDefaults();
  makeHotkeyObjects();
}

AppDelegate::~AppDelegate() {
  self_.reset();
  if (keyObserver_)
    env_.settings->stopObserving(keyObserver_);
  // Gone without the loop's end (a quit): what the launch made watch the desktop, and the
  // process's own services (the nudge centre, the meeting detection), let go of it as at a quit,
  // since the workspace and the windows go with the application.
  if (launched_ && !terminated_)
    applicationWillTerminate();
}

void AppDelegate::fillDefaults() {
  if (!env_.settings)
    env_.settings = &SettingsStore::standard();
  if (!env_.notifications)
    env_.notifications = &NotificationCenter::defaultCenter();
  if (!env_.clock)
    env_.clock = &Clock::system();
  if (!env_.main)
    env_.main = &MainExecutor::shared();
  if (!env_.coordinator)
    env_.coordinator = &GoogleMeetRecordingCoordinator::shared();
  if (!env_.nudges)
    env_.nudges = &NudgeCenter::shared();
  if (!env_.session)
    env_.session = DesktopSession::current();
  if (!env_.makeKeyMonitor)
    env_.makeKeyMonitor = [settings = env_.settings, main = env_.main,
                           x11 = env_.session->keysFromX11()]() -> std::unique_ptr<KeyMonitor> {
      if (!x11)
        return std::make_unique<ChordKeyMonitor>(*main,
                                                 ChordKeyMonitor::optionsFromSettings(*settings));
      return std::make_unique<X11KeyMonitor>(*main, X11KeyMonitor::optionsFromSettings(*settings));
    };
  if (!env_.makeTakeController)
    env_.makeTakeController = owner().bindOr(std::shared_ptr<DictationTakeController>(),
                                             [](AppDelegate& d) { return d.makeTakeController(); });
  if (!env_.hasSessionToken) {
    // A keyring locked since the start gave no sure answer: the session restored once it opened
    // stands for it.
    SessionTokenCheck::SessionStands session;
    if (env_.signedInUserId)
      session = [user = env_.signedInUserId] { return user().has_value(); };
    tokenCheck_ = std::make_shared<SessionTokenCheck>(
        SessionTokenCheck::keychainReader(KeychainManager::shared()), seconds(0.25),
        SessionTokenCheck::keychainWrites(KeychainManager::shared()), std::move(session));
    // Signed out once the check is gone: the nudge centre and posted work outlive the delegate.
    const WeakOwner<SessionTokenCheck> tokens{std::weak_ptr(tokenCheck_)};
    env_.hasSessionToken =
        tokens.bindOr(false, [](SessionTokenCheck& check) { return check.hasToken(); });
    // A press is dropped only on a read that said "no token": a keyring that answers late, or
    // is locked, must not eat the press of a signed-in user.
    env_.isSignedOut = tokens.bindOr(true, [](SessionTokenCheck& check) {
      const SessionTokenCheck::Answer answer = check.answer();
      if (answer == SessionTokenCheck::Answer::late)
        Log::line("Hotkey", "The keyring has not answered yet; the hold asks again when it fires");
      if (answer == SessionTokenCheck::Answer::unreadable)
        Log::line("Hotkey", "The keyring is locked; the take is made, and its note waits for the "
                            "keyring to open");
      return answer == SessionTokenCheck::Answer::none;
    });
  }
  if (!env_.isRecorderRecording)
    env_.isRecorderRecording = [] { return DIContainer::shared().audioRecorder().isRecording(); };
  if (!env_.isMeetingCapturing)
    env_.isMeetingCapturing = owner().bindOr(false, [](AppDelegate& d) {
      return d.meetingServices_ && d.meetingServices_->isCapturing();
    });
  if (!env_.canMakeTranscripts)
    env_.canMakeTranscripts = [] { return AppMeetingCoordinator::canMakeTranscripts(); };
  if (!env_.prewarmSounds)
    env_.prewarmSounds = [] { DictationSoundPlayer::shared().prewarm(); };
  if (!env_.removeInterruptedTakes)
    env_.removeInterruptedTakes = [] {
      DIContainer::shared().audioRecorder().removeInterruptedTakeFiles();
    };
  if (!env_.createWhisperModelStore)
    env_.createWhisperModelStore = [] { WhisperModelStore::shared().prepare(); };
  if (!env_.showGateNotice)
    env_.showGateNotice = [](DictationGate gate) {
      DictationGateNoticeController::shared().show(gate);
    };
  if (!env_.speechModelNotice)
    env_.speechModelNotice = [settings = env_.settings] {
      const WhisperModelStore& store = WhisperModelStore::shared();
      const WhisperModelStore::Phase& phase = store.phase();
      const std::string code = settings->string("transcriptionLanguage").value_or("");
      const std::string language = TranscriptionLanguage::displayName(code);
      const auto notice =
          SpeechModelStatus::takeNotice(code, language, phase, store.modelVariant());
      if (!notice)
        return;
      DictationGateNoticeController::shared().showNotice({Sticker::mic, "waveform", notice->title,
                                                          notice->detail,
                                                          SpeechModelStatus::noticeButton});
    };
  if (!env_.promptVerifyEmail)
    env_.promptVerifyEmail = [] { PillPromptController::shared().promptVerifyEmailIfNeeded(true); };
  if (!env_.traceLogProbe)
    env_.traceLogProbe = [] { return TraceLogProbe::run(std::cout); };
  if (!env_.tabProbe)
    env_.tabProbe = [main = env_.main, clock = env_.clock,
                     settings = env_.settings](std::function<void(int)> done) {
      // The probe's own client of the detector service lives as long as the probe.
      auto detector = std::make_shared<GoogleMeetDetectionClient>(*main);
      TabProbe::runTabProbe({*main,
                             *clock,
                             Workspace::shared(),
                             Accessibility::shared(),
                             *detector,
                             *settings,
                             std::cout,
                             {}},
                            [detector, done](int status) { done(status); });
    };
  if (!env_.exit)
    env_.exit = [](int status) {
      // As at the end of main: workers may still run, so no static destructors.
      std::fflush(nullptr);
      std::_Exit(status);
    };
}

void AppDelegate::makeHotkeyObjects() {
  const WeakOwner<AppDelegate> owner = this->owner();
  auto operation = owner.bindOr(false, [](AppDelegate& d) {
    return d.meetingHandoff_ && d.meetingHandoff_->meetingOperationInProgress;
  });
  NudgeCenter* nudges = env_.nudges;
  auto makeTake = [make = env_.makeTakeController, notice = env_.speechModelNotice] {
    auto take = make();
    if (take && notice)
      notice();
    return take;
  };
  road_ = std::make_unique<TakeRoad>(TakeRoad::Environment{
      env_.makeKeyMonitor,
      HotkeyGestures::Environment{*env_.clock, *env_.main, *env_.settings, *env_.notifications,
                                  env_.hasSessionToken, env_.isMeetingCapturing, operation,
                                  env_.isRecorderRecording, nullptr /* makeTake */,
                                  env_.showGateNotice, env_.promptVerifyEmail,
                                  [nudges](double seconds) { nudges->noteTakeDuration(seconds); },
                                  env_.canMakeTranscripts, env_.isSignedOut},
      makeTake,
      // The undo keys and the meeting chord take their keys before the gestures see them.
      owner.bindOr(false,
                   [](AppDelegate& d, const KeyEvent& e) {
                     if (e.keyCode == KeyCode::z || e.keyCode == KeyCode::t ||
                         e.keyCode == KeyCode::escape) {
                       d.undoKeys_.globalKeyDown(e);
                       return true;
                     }
                     return d.meetingChordTap_->handleKeyDown(e);
                   }),
      owner.bindOr(false, [](AppDelegate& d) { return d.meetingChordTap_->isActive(); }),
      owner.bind([](AppDelegate& d, const KeyEvent& e) { d.meetingChordTap_->handleKeyUp(e); })});
  meetingChordTap_ = std::make_unique<MeetingChordTap>(*env_.main);
  makeMeetingHandoff();
}

void AppDelegate::makeMeetingHandoff() {
  GoogleMeetRecordingCoordinator* coordinator = env_.coordinator;
  meetingServices_ =
      std::make_unique<AppMeetingServices>(*env_.settings, *env_.main, *env_.clock, *coordinator);
  MeetingHandoff::Environment environment{
      env_.isMeetingCapturing, env_.isRecorderRecording, env_.hasSessionToken,
      [coordinator](const std::string& title, const std::string& detail) {
        coordinator->showMessage(title, detail);
      },
      [coordinator] { coordinator->stopAbandoned(); }};
  environment.showRefusal = [coordinator](const std::string& title, const std::string& detail) {
    coordinator->showRefusal(title, detail);
  };
  environment.showWithoutNote = [coordinator](const std::string& title, const std::string& detail) {
    coordinator->showWithoutNote(title, detail);
  };
  environment.services = meetingServices_.get();
  environment.main = env_.main;
  environment.trace = [](const std::string& line) { appendMeetingTrace(line); };
  // The notification server may be slow or missing: it is asked off the main thread, and where
  // none takes the notice the notice card says it.
  environment.deliverNotification = [](const std::string& title, const std::string& body) {
    DesktopNotice::post({}, title, body);
  };
  environment.noteStep =
      owner().bind([](AppDelegate& d, MeetingNoteInput input, MeetingHandoff::Finished finished) {
        d.meetingNotes().run(std::move(input), std::move(finished));
      });
  environment.canMakeTranscripts = env_.canMakeTranscripts;
  environment.whyNoTranscripts = [] {
    return MeetingTranscriptsReason::current().text().value_or("");
  };
  environment.recordingStarted = [coordinator] { coordinator->markRecordingStarted(); };
  environment.makeLivePanel = env_.makeLivePanel;
  environment.stopRequested = [coordinator] { coordinator->stopRequested(); };
  environment.signedInUserId = env_.signedInUserId;
  meetingHandoff_ = std::make_unique<MeetingHandoff>(std::move(environment));
  meetingServices_->onTrackWriteFailed = owner().bind(
      [](AppDelegate& d, const std::string& error) { d.meetingHandoff_->trackWriteFailed(error); });
}

MeetingNoteStep& AppDelegate::meetingNotes() {
  if (meetingNotes_)
    return *meetingNotes_;
  GoogleMeetRecordingCoordinator* coordinator = env_.coordinator;
  MeetingHandoff* handoff = meetingHandoff_.get();
  MeetingNoteStep::Environment environment{
      DIContainer::shared().apiClient(),
      DIContainer::shared().notesCache(),
      *env_.settings,
      *env_.notifications,
      env_.takeDesktop.pasteboard,
      *env_.main,
      *env_.clock,
      [](std::function<void(MeetingNoteStep::Cleaner)> done) {
        FoundationTranscriptCleaner::makeIfAvailable(OnDeviceStyler::sharedModelClient(),
                                                     std::move(done));
      },
      [] { return DIContainer::shared().voiceService()->userFirstName(); },
      [](const std::string& line) { appendMeetingTrace(line); },
      [handoff](const std::string& title, const std::string& body) {
        handoff->notifyMeeting(title, body);
      },
      [coordinator](const std::string& title, const std::string& detail) {
        coordinator->showMessage(title, detail);
      },
      [services = meetingServices_.get()] { services->endRecordingSession(); },
      [coordinator](const MeetingFinishCard& card) { coordinator->showSavingCard(card); },
      [coordinator](const MeetingFinishCard& card) { coordinator->showFinishCard(card); }};
  environment.showWithoutNote = [coordinator](const std::string& title, const std::string& detail) {
    coordinator->showWithoutNote(title, detail);
  };
  meetingNotes_ = std::make_unique<MeetingNoteStep>(std::move(environment));
  return *meetingNotes_;
}

TakeParts::Environment AppDelegate::takePartsEnvironment() {
  DIContainer& container = DIContainer::shared();
  TakeParts::Environment parts{*env_.main,
                               *env_.settings,
                               *env_.notifications,
                               env_.clock,
                               container.audioRecorder(),
                               container.transcriptionManager(),
                               container.speechRecognitionService(),
                               Workspace::shared(),
                               *env_.nudges};
  parts.desktop = env_.takeDesktop;
  if (parts.desktop.delivers()) {
    parts.outbox = &container.takeNoteOutbox();
    parts.notesCache = &container.notesCache();
  }
  parts.wayland = PasteAccess::shared().isWayland();
  parts.gnome = env_.session.value_or(DesktopSession::current()).compositor ==
                DesktopSession::Compositor::gnome;
  parts.untilShortcutKeysUp =
      [pressOnly = pressOnly_,
       keys = owner().bindOr(static_cast<KeyMonitor*>(nullptr),
                             [](AppDelegate& d) { return d.road_->keyMonitor(); }),
       kde = env_.session.value_or(DesktopSession::current()).compositor ==
             DesktopSession::Compositor::kde]() mutable {
        const Duration wait = pressOnly->untilKeysUp(KeyChordCommand::monotonicNow());
        // KWin adds the keys held on every keyboard to the chord, and lets go of the held
        // shortcut when the chord lets go of its Alt: a take pasted while the next take's
        // shortcut is held waits until it is let go, and a moment more, as a person's next
        // press often follows a release within a fraction of a second.
        auto* chords = kde ? dynamic_cast<ChordKeyMonitor*>(keys()) : nullptr;
        if (!chords)
          return wait;
        if (chords->anyChordDown())
          return std::max(wait, Duration(std::chrono::milliseconds(100)));
        const int64_t quietUntil = chords->lastReleaseNs() + int64_t(300'000'000);
        const int64_t now = KeyChordCommand::monotonicNow();
        return quietUntil > now ? std::max(wait, Duration(quietUntil - now)) : wait;
      };
  parts.shortcutHeardLate =
      // Only where the desktop hands its shortcut's presses over some time after the keys
      // went down.
      dynamic_cast<ChordKeyMonitor*>(road_->keyMonitor())
          ? std::function<bool(int64_t, int64_t)>(
                [log = shortcutPresses_](int64_t fromNs, int64_t untilNs) {
                  return log->heardLate(fromNs, untilNs);
                })
          : nullptr;
  // The next take's pill replaces this take's at once: the notice beside it says so.
  parts.mayNotHavePasted = [](const std::string&, std::function<void()> copy,
                              std::function<void()> paste) {
    DictationGateNoticeController::shared().showNotice(DictationGateNoticeCopy::mayNotHavePasted(),
                                                       std::move(copy), std::move(paste));
  };
  // The failure of a take's note is said where no focus is taken: the text went into the field
  // the user is typing in.
  parts.noteNotice = env_.takeNoteNotice ? env_.takeNoteNotice
                                         : [](const std::string& title, const std::string& detail) {
                                             DictationGateNoticeController::shared().showNotice(
                                                 DictationGateNoticeCopy::noteWaits(title, detail));
                                           };
  return parts;
}

std::shared_ptr<DictationTakeController> AppDelegate::makeTakeController() {
  if (!takeParts_)
    takeParts_ = std::make_shared<TakeParts>(takePartsEnvironment());
  TakeParts& parts = *takeParts_;
  auto take = std::make_shared<PanelTake>(*env_.main, env_.makeTakePanel
                                                          ? env_.makeTakePanel()
                                                          : std::make_shared<HeadlessTakePanel>());
  FloatingPanelController::Environment environment{
      *env_.main,
      *env_.settings,
      DictationSoundPlayer::shared(),
      parts.recorder,
      parts.transcriber,
      *take->panel,
      *parts.delivery,
      [] { return NoteSourceContext::frontmostApplication(); },
      [] { return DictationTimeline::create(); }};
  environment.clock = env_.clock;
  if (env_.followUps) {
    environment.actionEnvironment = env_.followUps->runnerEnvironment();
    environment.actionEnvironment.plugin = [](const std::string& id) {
      return DIContainer::shared().integrationManager().plugin(id);
    };
  }
  environment.nudges = env_.nudges;
  environment.celebrateMilestone = [](int milestoneSeconds, const PanelAnchor& anchor) {
    if (auto milestone = Milestones::highestReached(milestoneSeconds))
      MilestoneCelebrationController::shared().celebrate(*milestone, anchor);
  };
  environment.undoKeys = &undoKeys_;
  environment.notes = parts.notes.get();
  environment.trace = &TraceLog::shared();
  environment.moments = env_.moments;
  environment.firstUse = env_.firstUse;
  environment.returnFocus = env_.returnFocus;
  // The take's focus tracker asks the detector service for browser hosts through its own client.
  auto detector = std::make_shared<GoogleMeetDetectionClient>(*env_.main);
  environment.browserHost = [detector](int processIdentifier,
                                       std::function<void(std::optional<std::string>)> done) {
    detector->browserHost(processIdentifier, std::move(done));
  };
  environment.hasPersonStyle = [](const std::optional<NoteSourceContext>& source) {
    return personStyleForContext(PersonStyleStore::shared(), source).has_value();
  };
  environment.styleDraft = [](const std::string& text, PocketType pocket,
                              const std::optional<NoteSourceContext>& destination,
                              const std::vector<StyleExample>& examples,
                              std::function<void(Outcome<OnDeviceStyler::Draft>)> done) {
    DIContainer::shared().voiceService()->style(text, pocket, destination, examples,
                                                OnDeviceStyler::sharedModel(), std::move(done));
  };
  environment.prepareStyle = [clock = env_.clock](PocketType pocket,
                                                  const NoteSourceContext& source) {
    const std::vector<StyleExample> examples =
        PersonalStyleStore::shared().examples(PersonalStyleStore::appKey(source), 3);
    const auto voice = DIContainer::shared().voiceService();
    if (auto person = personStyleForContext(PersonStyleStore::shared(), source)) {
      // The person's rewrite finds a session prepared with its own instructions. Learning a
      // large style takes a while, so it is done off the main thread.
      WorkerPool::shared().post([person = std::move(*person), name = voice->userFirstName(),
                                 now = clock->wallNow()] {
        OnDeviceStyler::preparePersonInstructions(person, name, now, *OnDeviceStyler::sharedModel(),
                                                  OnDeviceStyler::instructionCache());
      });
    } else if (!OnDeviceStyler::instructionCache().read()) {
      OnDeviceStyler::instructionCache().write(
          OnDeviceStyler::systemPrompt(voice->styleRequest("", pocket, source, examples)));
    }
    return examples;
  };
  environment.prepareVocabulary = [](const std::optional<NoteSourceContext>& source) {
    TakeVocabulary::shared().prepare(source, DIContainer::shared().transcriptionManager());
  };
  environment.styleObserver = &StyleEditObserver::shared();
  environment.keepForNextStart = env_.keepTakeForNextStart;
  environment.releaseKept = env_.releaseKeptTake;
  environment.order = parts.order.get();
  take->controller = std::make_shared<FloatingPanelController>(std::move(environment));
  take->panel->bind(take->controller);
  return std::shared_ptr<DictationTakeController>(take, take->controller.get());
}

bool AppDelegate::hasArgument(const std::string& argument) const {
  return std::find(arguments_.begin(), arguments_.end(), argument) != arguments_.end();
}

bool AppDelegate::isDiagnosticLaunch() const {
  return hasArgument("--trace-log") || hasArgument("--tab-probe");
}

void AppDelegate::applicationDidFinishLaunching() {
  if (launched_)
    return;
  launched_ = true;
  performLaunchSetup();
}

void AppDelegate::applicationWillTerminate() {
  if (terminated_)
    return;
  terminated_ = true;
  Log::line("App", "Terminating: releasing the hot keys and stopping meeting detection");
  removeHotkeyMonitors();
  // A take still on screen watches the workspace, which goes before the delegate does; one
  // still recording is cancelled, so the recorder and the live recognition let go of it.
  if (const auto& take = road_->take()) {
    if (take->state() == FloatingPanelState::recording)
      take->cancelTake();
    take->stopObservingDesktop();
  }
  for (const auto& behind : road_->gestures().takesClosing())
    behind->stopObservingDesktop();
  meetingHandoff_->removeObservers();
  // The workspace goes before the nudge centre, which is the process's.
  env_.nudges->stopObservingWorkspace();
  env_.coordinator->stopDetection();
  CodingVocabularyStore::flushShared(); // the last 5 s of counts are not lost
}

void AppDelegate::performLaunchSetup() {
  // Diagnostic launches print a report and end; they never reach the hot keys.
  if (hasArgument("--trace-log"))
    return env_.exit(env_.traceLogProbe());
  if (hasArgument("--tab-probe"))
    return env_.tabProbe(env_.exit);
  // Before any take can start: nothing of this run is in the take folder yet.
  env_.removeInterruptedTakes();
  if (tokenCheck_)
    tokenCheck_->prefetch(); // the first press weighs a real answer, not "none yet"
  installHotkeyMonitors();
  observeDictationKey();
  meetingHandoff_->observeMeetingNotifications(*env_.notifications);
  wireCoordinator();
  if (isDictationSoundsEnabled(*env_.settings))
    env_.prewarmSounds();
  env_.createWhisperModelStore();
  purgeLegacyNoteGroups();
  const WeakOwner<AppDelegate> owner = this->owner();
  env_.nudges->isPillBusy = owner.bindOr(false, [](AppDelegate& d) { return d.isPanelShowing(); });
  env_.nudges->isSignedIn =
      owner.bindOr(false, [](AppDelegate& d) { return d.env_.hasSessionToken(); });
  env_.nudges->start();
}

void AppDelegate::wireCoordinator() {
  const WeakOwner<AppDelegate> owner = this->owner();
  GoogleMeetRecordingCoordinator& coordinator = *env_.coordinator;
  coordinator.onStart = owner.bindOrElse(
      [](AppDelegate& d, std::function<void(bool)> started) {
        started(d.meetingHandoff_->startMeetingRecording());
      },
      [](std::function<void(bool)> started) { started(false); });
  coordinator.onStop = owner.bindOrElse(
      [](AppDelegate& d, std::function<void()> stopped) {
        d.meetingHandoff_->stopMeetingRecording(std::move(stopped));
      },
      [](std::function<void()> stopped) { stopped(); });
  // The notch offers the live panel only where one can be made.
  coordinator.onOpenLivePanel = nullptr;
  if (env_.makeLivePanel)
    coordinator.onOpenLivePanel =
        owner.bind([](AppDelegate& d) { d.meetingHandoff_->openLivePanel(); });
  // No cue sound while a meeting starts, records or is processed: it would be recorded.
  DictationSoundPlayer::shared().setMeetingBusyCheck(
      owner.bindOr(false, [](AppDelegate& d) { return d.env_.coordinator->isPillBusy(); }));
  coordinator.isDictationBusy = [recording = env_.isRecorderRecording,
                                 showing = owner.bindOr(false, [](AppDelegate& d) {
                                   return d.isPanelShowing();
                                 })]() mutable { return recording() || showing(); };
  coordinator.start();
}

bool AppDelegate::isPanelShowing() const {
  const auto& take = road_->take();
  return take && take->isPanelVisible();
}

void AppDelegate::purgeLegacyNoteGroups() {
  if (env_.settings->boolean("noteGroupsStorePurged").value_or(false))
    return;
  env_.settings->remove("noteGroups");
  env_.settings->set("noteGroupsStorePurged", true);
}

namespace {

// The start-up line where the compositor binds the keys: what binds them and what the dictation
// key is. Where the desktop's global-shortcuts portal binds them, the key is the desktop's
// choice, known once the portal answers (its own line names it then).
std::string chordKeysLine(const DesktopSession& session, const std::string& key) {
  if (DesktopKeys::current().route == DesktopKeys::Route::portal) {
    const std::string bound = DesktopKeys::current().portal.trigger("dictation");
    return "Global hot keys on through the desktop's global shortcuts; the dictation key is " +
           (bound.empty() ? std::string("the shortcut the desktop binds for it") : bound);
  }
  std::string how;
  if (session.compositor == DesktopSession::Compositor::gnome) {
    how = "a GNOME custom shortcut that runs orvindle-key hands-free; a press starts a "
          "hands-free take and the next ends it";
  } else {
    const std::string named = HotkeyNames::displayName(key) + " (" + key + ")";
    how = session.compositor == DesktopSession::Compositor::wlroots
              ? "sway's nop bindings, or bindings that run orvindle-key; the dictation key is " +
                    named
              : "bindings that run orvindle-key; the dictation key is " + named;
  }
  return "Global hot keys on through the compositor's bindings (" + how + ")";
}

} // namespace

void AppDelegate::installHotkeyMonitors() {
  const WeakOwner<AppDelegate> owner = this->owner();
  meetingChordTap_->isFnDown =
      owner.bindOr(false, [](AppDelegate& d) { return d.road_->gestures().fnIsDown(); });
  meetingChordTap_->onChord =
      owner.bind([](AppDelegate& d) { d.road_->gestures().handleMeetingChord(); });
  undoKeys_.setGlobalKeysEnabled = owner.bind([](AppDelegate& d, bool enabled) {
    if (KeyMonitor* keys = d.road_->keyMonitor())
      keys->setUndoKeysEnabled(enabled);
  });
  if (!road_->startKeys()) {
    Log::line("Hotkey", "global hot keys are unavailable (no X display)");
    return;
  }
  KeyMonitor& keyMonitor = *road_->keyMonitor();
  const std::string key = keyMonitor.fnKeyName();
  if (!key.empty())
    HotkeyNames::setMonitorFnKey(env_.settings->string("hotkeyFnKey").value_or(""), key);
  meetingChordTap_->start(keyMonitor);
  if (!desktopShortcuts_)
    desktopShortcuts_ = std::make_unique<AppDesktopShortcuts>();
  // The portal's presses are logged as the command form's are: a paste's keys that went as
  // KWin's shortcut was being pressed are checked afterwards, as on GNOME (KWin merges the
  // held Ctrl and Alt into them).
  desktopShortcuts_->start(keyMonitor, [main = env_.main, log = shortcutPresses_](int64_t ns) {
    main->post([log, ns] { log->record(ns, KeyChordCommand::monotonicNow()); });
  });
  const DesktopSession session = env_.session.value_or(DesktopSession::current());
  if (session.compositor == DesktopSession::Compositor::gnome)
    if (auto repeat = GnomeDesktop::keyRepeat())
      pressOnly_->setTiming(*repeat); // its custom shortcuts repeat as its keyboard does
  if (dynamic_cast<ChordKeyMonitor*>(&keyMonitor))
    Log::line("Hotkey", chordKeysLine(session, key));
  else if (!key.empty())
    Log::line("Hotkey", "Global hot keys on; the dictation key is " + key);
}

namespace {

// A press-only shortcut's tap ends a take that records or holds its text for review; over a
// finished take's card it starts the next take, as a double tap does. Recording is as the
// gestures have it: a take whose stop they asked for records no longer, though its own state
// says so until that stop ran.
bool endsTake(const HotkeyGestures& gestures) {
  const auto& take = gestures.floatingPanelController();
  return take && (gestures.panelIsRecording() || take->state() == FloatingPanelState::reviewing);
}

} // namespace

std::string_view AppDelegate::handleKeyChord(const KeyChordRequest& request) {
  auto* chords = dynamic_cast<ChordKeyMonitor*>(road_->keyMonitor());
  if (!chords)
    return road_->keyMonitor() ? KeyChordRequest::x11Answer : KeyChordRequest::offAnswer;
  if (request.action != KeyChordRequest::Action::release)
    shortcutPresses_->record(request.monotonicNs, KeyChordCommand::monotonicNow());
  switch (request.action) {
  case KeyChordRequest::Action::press:
    chords->press(request.chord, request.monotonicNs);
    break;
  case KeyChordRequest::Action::release:
    chords->release(request.chord, request.monotonicNs);
    break;
  case KeyChordRequest::Action::handsFree:
    // A shortcut that reports presses only: the first starts a hands-free take, as a double
    // tap does; while a take is on, it is the tap that ends it. The desktop repeats it while
    // its keys are held, and a repeat is no tap.
    switch (const PressOnlyShortcut::Run run = pressOnly_->run(request.monotonicNs)) {
    case PressOnlyShortcut::Run::repeat:
      break;
    case PressOnlyShortcut::Run::undoesUnsure:
      letGoOfUnsureTap();
      break;
    case PressOnlyShortcut::Run::press:
    case PressOnlyShortcut::Run::unsurePress:
      handlePressOnlyTap(*chords, request.monotonicNs, run == PressOnlyShortcut::Run::unsurePress);
      break;
    }
    break;
  }
  return KeyChordRequest::handedAnswer;
}

void AppDelegate::handlePressOnlyTap(ChordKeyMonitor& chords, int64_t monotonicNs, bool unsure) {
  if (unsureEndNs_)
    endWithUnsureTap(); // it stands: this tap came after it
  unsureStart_.reset();
  // The gestures have a tap on a later turn of the main thread, and a busy one may hand the
  // next tap over first: until they had the last one, this one does the other thing.
  const bool ends =
      pressOnlyPending_ ? *pressOnlyPending_ == PressOnlyTap::starts : endsTake(road_->gestures());
  const WeakOwner<AppDelegate> owner = this->owner();
  if (ends && unsure) {
    // It may be the first repeat of the keys that started this take: it ends the take once no
    // repeat followed it, or its own reached us that much later than it.
    unsureEndNs_ = monotonicNs;
    unsureEndTask_ = owner.postAfter(*env_.main, pressOnly_->seriesWithin(), [](AppDelegate& d) {
      if (d.unsureEndNs_)
        d.endWithUnsureTap();
    });
    return;
  }
  if (ends)
    return endByTap(chords, monotonicNs);
  pressOnlyPending_ = PressOnlyTap::starts;
  if (unsure)
    unsureStart_ = UnsureStart{monotonicNs, {}};
  owner.post(*env_.main, [unsure, monotonicNs](AppDelegate& d) {
    // behind the keys handed to the gestures before it
    const auto before = d.road_->take();
    d.road_->gestures().toggleFloatingPanel();
    const auto& made = d.road_->take();
    if (unsure && d.unsureStart_ && d.unsureStart_->monotonicNs == monotonicNs && made != before)
      d.unsureStart_->take = made;
  });
  owner.post(*env_.main, [](AppDelegate& d) { d.pressOnlyPending_.reset(); });
}

void AppDelegate::endByTap(ChordKeyMonitor& chords, int64_t monotonicNs) {
  pressOnlyPending_ = PressOnlyTap::ends;
  chords.press(KeyChord::dictation, monotonicNs);
  chords.release(KeyChord::dictation, monotonicNs);
  owner().post(*env_.main, [](AppDelegate& d) { d.pressOnlyPending_.reset(); });
}

void AppDelegate::endWithUnsureTap() {
  const int64_t monotonicNs = *std::exchange(unsureEndNs_, std::nullopt);
  unsureEndTask_.cancel();
  auto* chords = dynamic_cast<ChordKeyMonitor*>(road_->keyMonitor());
  if (chords && pressOnly_->stands(monotonicNs))
    endByTap(*chords, monotonicNs);
}

void AppDelegate::letGoOfUnsureTap() {
  if (unsureEndNs_) { // the take goes on
    unsureEndNs_.reset();
    unsureEndTask_.cancel();
    return;
  }
  if (!unsureStart_)
    return;
  const int64_t monotonicNs = unsureStart_->monotonicNs;
  // Behind the tap's own start, which makes the take.
  owner().post(*env_.main, [monotonicNs](AppDelegate& d) {
    if (!d.unsureStart_ || d.unsureStart_->monotonicNs != monotonicNs)
      return;
    const auto take = d.unsureStart_->take.lock();
    d.unsureStart_.reset();
    if (take)
      d.road_->gestures().letGoOfRepeatedTake(take);
  });
}

void AppDelegate::observeDictationKey() {
  // A newly chosen dictation key takes effect at once: the monitor is made again and reads it.
  keyObserver_ =
      env_.settings->observe([owner = owner(), main = env_.main](const std::string& key) {
        if (key != DictationKey::setting)
          return;
        owner.post(*main, [](AppDelegate& d) {
          if (d.terminated_ || !d.launched_)
            return;
          Log::line("Hotkey", "The dictation key changed; installing the hot keys again");
          d.removeHotkeyMonitors();
          d.installHotkeyMonitors();
        });
      });
}

void AppDelegate::removeHotkeyMonitors() {
  meetingChordTap_->stop();
  if (desktopShortcuts_)
    desktopShortcuts_->stop(); // before the monitor it feeds
  road_->stopKeys();
  HotkeyNames::setMonitorFnKey({}, {});
}

} // namespace orv
