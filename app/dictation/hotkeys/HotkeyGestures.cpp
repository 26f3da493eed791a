#include "app/dictation/hotkeys/HotkeyGestures.h"

#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"

#include <algorithm>
#include <utility>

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

bool HotkeyGestures::knownSignedOut() const {
  return env_.isSignedOut ? env_.isSignedOut() : !env_.isSignedIn();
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
      if (knownSignedOut())
        return;
      if (panelIsRecording_)
        return;
      // A take still on screen gives way to the hold's take (one whose text is still being made
      // finishes behind it), or says at once why it cannot.
      if (!lastTakeCanGiveWay()) {
        later([](HotkeyGestures& g) { g.newTakeMustWait(); });
        return;
      }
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
    if (panelIsRecording_ || holdsTextForReview())
      return; // the release finishes the take or delivers its text
    if (!lastTakeCanGiveWay()) {
      later([](HotkeyGestures& g) { g.newTakeMustWait(); });
      return;
    }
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
    askStop(true);
    return;
  }
  if (panelIsRecording_) {
    panelIsRecording_ = false;
    lastFnPressTime_ = 0;
    const bool optionHeld = (flags & ModifierFlag::option) != 0;
    if (optionHeld)
      Log::line("Hotkey", "Alt+Fn \u2014 the take is held for review");
    askStop(!optionHeld);
    return;
  }
  // A tap while a text waits for review delivers it; any other tap while a take is still on
  // screen counts towards a double tap, whose take ends that one's card.
  if (holdsTextForReview()) {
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
  if (floatingPanelController_ && !quickModeActive_ && panelIsRecording_)
    return; // a hands-free take is already running
  if (floatingPanelController_ && quickModeActive_) {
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
      // Without a way to make its transcript no meeting starts; the hand-off says why.
      const bool canStart = !g.env_.canMakeTranscripts || g.env_.canMakeTranscripts();
      Log::line("Hotkey", canStart ? "Fn+M, starting meeting"
                                   : "Fn+M, but meeting recording is not available");
      g.startMeetingOnceTheTakeStopped(take ? meetingWaitTries : 0);
    }
  });
}

// A take the chord ended keeps its recording through its undo window, and its capture stops a
// moment later: the meeting, which needs the microphone, starts once it has (or after the
// bound, when it is told the dictation is still busy).
void HotkeyGestures::startMeetingOnceTheTakeStopped(int triesLeft) {
  if (triesLeft <= 0 || !env_.isRecorderRecording())
    return env_.notifications.post("startMeeting");
  std::weak_ptr<HotkeyGestures*> weak = self_;
  env_.main.postAfter(seconds(meetingWaitStep), [weak, triesLeft] {
    if (auto self = weak.lock())
      (*self)->startMeetingOnceTheTakeStopped(triesLeft - 1);
  });
}

void HotkeyGestures::installCallbacks(const std::shared_ptr<DictationTakeController>& take,
                                      bool clearsQuickMode) {
  std::weak_ptr<HotkeyGestures*> weak = self_;
  // A take that gave way to a newer one still closes later: it must leave the newer one's
  // state alone.
  std::weak_ptr<DictationTakeController> which = take;
  auto current = [which](HotkeyGestures& g) {
    return !g.floatingPanelController_ || g.floatingPanelController_ == which.lock();
  };
  take->onDismiss = [weak, current, which, clearsQuickMode] {
    auto self = weak.lock();
    if (!self)
      return;
    Log::line("Hotkey", "Take closed");
    if (!current(**self)) {
      // Let go on the next turn: this runs inside a call of the take itself.
      (*self)->later([which](HotkeyGestures& g) {
        const auto closed = which.lock();
        auto& list = g.closing_;
        list.erase(std::remove(list.begin(), list.end(), closed), list.end());
      });
      return;
    }
    (*self)->floatingPanelController_.reset();
    (*self)->panelIsRecording_ = false;
    if (clearsQuickMode)
      (*self)->quickModeActive_ = false;
  };
  take->onRecordingStarted = [weak, current] {
    if (auto self = weak.lock(); self && current(**self))
      (*self)->panelIsRecording_ = true;
  };
  take->onRecordingStopped = [weak, current] {
    if (auto self = weak.lock(); self && current(**self))
      (*self)->panelIsRecording_ = false;
  };
}

bool HotkeyGestures::holdsTextForReview() const {
  return floatingPanelController_ &&
         floatingPanelController_->state() == FloatingPanelState::reviewing &&
         floatingPanelController_->pendingTranscript();
}

bool HotkeyGestures::newTakeMustWait() {
  const auto last = floatingPanelController_;
  if (!last || panelIsRecording_ || last->canGiveWay())
    return false;
  Log::line("Hotkey", "A new take waits: " + last->whyNewTakeWaits());
  last->tellNewTakeWaits();
  return true;
}

void HotkeyGestures::askStop(bool paste) {
  if (!stopAsked_ || stopAsked_->take.lock() != floatingPanelController_)
    stopAsked_ = AskedStop{floatingPanelController_, paste, ++stopsAsked_};
  later([asked = *stopAsked_](HotkeyGestures& g) { g.runAskedStop(asked); });
}

void HotkeyGestures::runAskedStop(AskedStop asked) {
  if (!stopAsked_ || stopAsked_->serial != asked.serial)
    return; // a new take's press ran it already
  stopAsked_.reset();
  const std::shared_ptr<DictationTakeController> take = asked.take.lock();
  if (take && take == floatingPanelController_ && !take->closeFirstUseAsk())
    stopTake(*take, asked.paste);
}

void HotkeyGestures::stopTake(DictationTakeController& take, bool paste) {
  take.stopRecording(paste);
}

bool HotkeyGestures::lastTakeCanGiveWay() const {
  // A take whose stop a release asked for is no longer in the way, though its stop may not
  // have run yet: a busy main thread hands the release and the next press over together.
  const auto& last = floatingPanelController_;
  return !last || last->canGiveWay() || (stopAsked_ && stopAsked_->take.lock() == last);
}

bool HotkeyGestures::makeWay() {
  if (stopAsked_) // the last take stops before the new one is weighed against it
    runAskedStop(*stopAsked_);
  const auto last = floatingPanelController_;
  if (!last)
    return true;
  if (panelIsRecording_ || newTakeMustWait())
    return false;
  Log::line("Hotkey", "A new take ends the last one's card");
  floatingPanelController_.reset();
  quickModeActive_ = false;
  closing_.push_back(last); // until it closes: its text may still be on its way
  last->giveWay();
  return true;
}

bool HotkeyGestures::roomForATake() {
  if (takesInFlight() < maxTakesInFlight)
    return true;
  Log::line("Hotkey",
            "A new take waits: " + std::to_string(takesInFlight()) + " takes are still finishing");
  if (floatingPanelController_)
    floatingPanelController_->tellTakesStillFinishing();
  return false;
}

std::shared_ptr<DictationTakeController> HotkeyGestures::makeTake() {
  auto take = env_.makeTakeController();
  take->inFlight = inFlight_;
  return take;
}

void HotkeyGestures::startQuickDictation() {
  if (!fnIsDown_)
    return;
  if (!admit(dictationGate()) || !roomForATake() || !makeWay())
    return;
  Log::line("Hotkey", "Fn held \u2014 quick dictation");
  auto take = makeTake();
  floatingPanelController_ = take;
  quickModeActive_ = true;
  quickModeStartedAt_ = env_.clock.now();
  panelIsRecording_ = true;
  installCallbacks(take, true);
  take->showPanel(FloatingPanelMode::quick, false);
}

void HotkeyGestures::startMatchedDictation() {
  if (!admit(dictationGate()) || !roomForATake() || !makeWay())
    return;
  Log::line("Hotkey", "Cmd+Fn \u2014 dictation matched to the frontmost app");
  auto take = makeTake();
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
  if (floatingPanelController_ && floatingPanelController_->isPanelVisible() && panelIsRecording_) {
    auto take = floatingPanelController_;
    take->dismissPanel();
    floatingPanelController_.reset();
    panelIsRecording_ = false;
    return;
  }
  if (!roomForATake() || !makeWay())
    return;
  Log::line("Hotkey", "Double-tap Fn \u2014 showing floating panel");
  auto take = makeTake();
  floatingPanelController_ = take;
  panelIsRecording_ = true;
  installCallbacks(take, false);
  take->showPanel(FloatingPanelMode::standard, false);
}

void HotkeyGestures::letGoOfRepeatedTake(const std::shared_ptr<DictationTakeController>& take) {
  if (!take || take != floatingPanelController_ || !panelIsRecording_)
    return;
  Log::line("Hotkey", "That press was a repeat of the held shortcut: its take is let go");
  take->dismissPanel();
  floatingPanelController_.reset();
  panelIsRecording_ = false;
}

bool HotkeyGestures::admit(DictationGate gate) {
  switch (gate) {
  case DictationGate::allowed:
    return true;
  case DictationGate::signedOut:
  case DictationGate::setupIncomplete:
    // A finished take's card may still be up: the refusal is said over it all the same.
    if (!panelIsRecording_ && env_.showGateNotice)
      env_.showGateNotice(gate);
    return false;
  case DictationGate::emailUnverified:
    if (!panelIsRecording_ && env_.promptVerifyEmail)
      env_.promptVerifyEmail();
    return false;
  case DictationGate::hotkeyDisabled:
  case DictationGate::busy:
    return false;
  }
  return false;
}

DictationGate HotkeyGestures::dictationGate() {
  if (quitting_) {
    Log::line("Hotkey", "Ignoring: Orvindle is quitting");
    return DictationGate::busy;
  }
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
