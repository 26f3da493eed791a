#include "app/dictation/hotkeys/HotkeyGestures.h"

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"

namespace orv {

namespace {
bool has(uint64_t flags, uint64_t bit) {
  return (flags & bit) != 0;
}
} // namespace

HotkeyGestures::HotkeyGestures(Environment env)
    : env_(std::move(env)), self_(std::make_shared<HotkeyGestures*>(this)) {}

HotkeyGestures::~HotkeyGestures() {
  cancelHold();
}

template <class F> void HotkeyGestures::later(F f) {
  std::weak_ptr<HotkeyGestures*> weak = self_;
  env_.main.post([weak, f] {
    if (auto self = weak.lock())
      f(**self);
  });
}

double HotkeyGestures::uptime() const {
  return toSeconds(env_.clock.now().time_since_epoch());
}

void HotkeyGestures::cancelHold() {
  if (holdWorkItem_)
    holdWorkItem_->cancel();
  holdWorkItem_.reset();
}

void HotkeyGestures::handleFlagsChanged(const KeyEvent& event) {
  const uint64_t flags = event.flags;
  if (has(flags, ModifierFlag::shift) || has(flags, ModifierFlag::control)) {
    // A pending hold comes to nothing: its start requires fnIsDown.
    fnIsDown_ = false;
    chordConsumedFnRelease_ = false;
    return;
  }
  if (has(flags, ModifierFlag::fn)) {
    if (fnIsDown_)
      return; // Command after Fn is not Command+Fn
    fnIsDown_ = true;
    if (!has(flags, ModifierFlag::command)) {
      if (!env_.isSignedIn())
        return;
      if (floatingPanelController_ || panelIsRecording_)
        return;
      cancelHold();
      std::weak_ptr<HotkeyGestures*> weak = self_;
      holdWorkItem_ = env_.main.postAfter(seconds(holdThreshold), [weak] {
        if (auto self = weak.lock()) {
          (*self)->holdWorkItem_.reset();
          (*self)->startQuickDictation();
        }
      });
      return;
    }
    cancelHold();
    lastFnPressTime_ = 0;
    // Super+Fn while a take runs is a Fn tap: its release finishes the take, as the onboarding
    // teaches ("Do the same again").
    if (floatingPanelController_ || panelIsRecording_)
      return;
    chordConsumedFnRelease_ = true;
    later([](HotkeyGestures& g) { g.startMatchedDictation(); });
    return;
  }
  if (!fnIsDown_)
    return;
  fnIsDown_ = false;
  cancelHold();
  if (chordConsumedFnRelease_) {
    chordConsumedFnRelease_ = false;
    lastFnPressTime_ = 0;
    return;
  }
  if (quickModeActive_) {
    quickModeActive_ = false;
    if (quickModeStartedAt_) {
      double duration = toSeconds(env_.clock.now() - *quickModeStartedAt_);
      later([duration](HotkeyGestures& g) {
        if (g.env_.noteTakeDuration)
          g.env_.noteTakeDuration(duration);
      });
    }
    quickModeStartedAt_.reset();
    panelIsRecording_ = false;
    lastFnPressTime_ = 0;
    later([](HotkeyGestures& g) {
      auto take = g.floatingPanelController_;
      if (take && !take->closeFirstUseAsk())
        take->stopRecording(true);
    });
    return;
  }
  if (panelIsRecording_) {
    panelIsRecording_ = false;
    lastFnPressTime_ = 0;
    const bool optionHeld = has(flags, ModifierFlag::option);
    if (optionHeld)
      Log::line("Hotkey", "Alt+Fn \u2014 the take is held for review");
    later([optionHeld](HotkeyGestures& g) {
      auto take = g.floatingPanelController_;
      if (take && !take->closeFirstUseAsk())
        take->stopRecording(!optionHeld);
    });
    return;
  }
  if (floatingPanelController_) {
    lastFnPressTime_ = 0;
    later([](HotkeyGestures& g) {
      auto take = g.floatingPanelController_;
      if (take && take->state() == FloatingPanelState::reviewing && take->pendingTranscript())
        take->confirm();
    });
    return;
  }
  const double now = uptime();
  if (lastFnPressTime_ > 0 && now - lastFnPressTime_ < doubleTapThreshold) {
    lastFnPressTime_ = 0;
    later([](HotkeyGestures& g) { g.toggleFloatingPanel(); });
  } else {
    lastFnPressTime_ = now;
  }
}

void HotkeyGestures::handleKeyDown(const KeyEvent& event, bool chordTapActive) {
  const bool fnInFlags = has(event.flags, ModifierFlag::fn);
  const bool otherModifier = has(event.flags, ModifierFlag::others);
  if (event.keyCode == meetingKeyCode) {
    if (chordTapActive)
      return;
    if ((fnIsDown_ || fnInFlags) && !event.isRepeat && !otherModifier)
      handleMeetingChord();
    return;
  }
  if (event.keyCode != spaceKeyCode || !fnInFlags || otherModifier)
    return;
  if (floatingPanelController_ && !quickModeActive_)
    return;
  if (floatingPanelController_) {
    if (event.isRepeat)
      return;
    quickModeActive_ = false;
    chordConsumedFnRelease_ = true;
    lastFnPressTime_ = 0;
    Log::line("Hotkey", "Fn+Space during hold, latched hands-free");
    later([](HotkeyGestures& g) {
      if (g.floatingPanelController_)
        g.floatingPanelController_->latchHandsFree();
    });
    return;
  }
  if (panelIsRecording_)
    return;
  // A repeat of a Space that already opened the panel finds the mark set and does nothing.
  if (event.isRepeat && chordConsumedFnRelease_)
    return;
  cancelHold();
  lastFnPressTime_ = 0;
  chordConsumedFnRelease_ = true;
  later([](HotkeyGestures& g) { g.toggleFloatingPanel(); });
}

void HotkeyGestures::handleMeetingChord() {
  cancelHold();
  lastFnPressTime_ = 0;
  chordConsumedFnRelease_ = true;
  std::shared_ptr<DictationTakeController> take;
  if (quickModeActive_ || panelIsRecording_) {
    quickModeActive_ = false;
    panelIsRecording_ = false;
    take = floatingPanelController_;
  }
  later([take](HotkeyGestures& g) {
    if (take) {
      take->cancelTake();
      take->dismissPanel();
    }
    if (g.env_.isMeetingCapturing()) {
      Log::line("Hotkey", "Fn+M, stopping meeting");
      g.env_.notifications.post("stopMeeting");
    } else {
      Log::line("Hotkey", "Fn+M, starting meeting");
      g.env_.notifications.post("startMeeting");
    }
  });
}

void HotkeyGestures::installCallbacks(const std::shared_ptr<DictationTakeController>& take,
                                      bool clearsQuickMode) {
  std::weak_ptr<HotkeyGestures*> weak = self_;
  take->onDismiss = [weak, clearsQuickMode] {
    if (auto self = weak.lock()) {
      Log::line("Hotkey", "Take closed");
      (*self)->floatingPanelController_.reset();
      (*self)->panelIsRecording_ = false;
      if (clearsQuickMode)
        (*self)->quickModeActive_ = false;
    }
  };
  take->onRecordingStarted = [weak] {
    if (auto self = weak.lock())
      (*self)->panelIsRecording_ = true;
  };
  take->onRecordingStopped = [weak] {
    if (auto self = weak.lock())
      (*self)->panelIsRecording_ = false;
  };
}

void HotkeyGestures::startQuickDictation() {
  if (!fnIsDown_)
    return;
  if (!admit(dictationGate()) || floatingPanelController_)
    return;
  Log::line("Hotkey", "Fn held \u2014 quick dictation");
  auto take = env_.makeTakeController();
  floatingPanelController_ = take;
  quickModeActive_ = true;
  quickModeStartedAt_ = env_.clock.now();
  panelIsRecording_ = true;
  installCallbacks(take, true);
  take->showPanel(FloatingPanelMode::quick, false);
}

void HotkeyGestures::startMatchedDictation() {
  if (!admit(dictationGate()) || floatingPanelController_)
    return;
  Log::line("Hotkey", "Cmd+Fn \u2014 dictation matched to the frontmost app");
  auto take = env_.makeTakeController();
  floatingPanelController_ = take;
  panelIsRecording_ = true;
  installCallbacks(take, true);
  take->showMatchedPanel();
}

void HotkeyGestures::toggleFloatingPanel() {
  if (!env_.isSignedIn() || env_.settings.boolValue("isReplayingOnboarding")) {
    env_.notifications.post("onboardingFnDoubleTap");
    return;
  }
  if (!admit(dictationGate()))
    return;
  if (floatingPanelController_ && floatingPanelController_->isPanelVisible()) {
    auto take = floatingPanelController_;
    take->dismissPanel();
    floatingPanelController_.reset();
    panelIsRecording_ = false;
    return;
  }
  Log::line("Hotkey", "Double-tap Fn \u2014 showing floating panel");
  auto take = env_.makeTakeController();
  floatingPanelController_ = take;
  panelIsRecording_ = true;
  installCallbacks(take, false);
  take->showPanel(FloatingPanelMode::standard, false);
}

bool HotkeyGestures::admit(DictationGate gate) {
  switch (gate) {
  case DictationGate::allowed:
    return true;
  case DictationGate::signedOut:
  case DictationGate::setupIncomplete:
    if (!floatingPanelController_ && env_.showGateNotice)
      env_.showGateNotice(gate);
    return false;
  case DictationGate::emailUnverified:
    if (!floatingPanelController_ && env_.promptVerifyEmail)
      env_.promptVerifyEmail();
    return false;
  case DictationGate::hotkeyDisabled:
  case DictationGate::busy:
    return false;
  }
  return false;
}

DictationGate HotkeyGestures::dictationGate() {
  if (env_.isMeetingCapturing())
    return DictationGate::busy;
  if (env_.meetingOperationInProgress())
    return DictationGate::busy;
  if (!env_.settings.boolValue("globalHotkeyEnabled")) {
    Log::line("Hotkey", "Ignoring: globalHotkeyEnabled is false");
    return DictationGate::hotkeyDisabled;
  }
  if (env_.isRecorderRecording() && !floatingPanelController_) {
    Log::line("Hotkey", "Ignoring: main window already recording");
    return DictationGate::busy;
  }
  if (!env_.isSignedIn()) {
    Log::line("Hotkey", "Ignoring: user not authenticated");
    return DictationGate::signedOut;
  }
  if (!isCurrentUserOnboardingComplete(env_.settings)) {
    Log::line("Hotkey", "Ignoring: onboarding not finished");
    return DictationGate::setupIncomplete;
  }
  if (isEmailVerificationWindowExpired(env_.settings, env_.clock.wallNow())) {
    Log::line("Hotkey", "Ignoring: email verification window has run out");
    return DictationGate::emailUnverified;
  }
  return DictationGate::allowed;
}

} // namespace orv
