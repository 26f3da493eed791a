#pragma once

#include "app/dictation/hotkeys/DictationGate.h"
#include "app/dictation/panel/DictationTakeController.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "platform/hotkeys/KeyEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

class SettingsStore;
class NotificationCenter;

// The Fn state machine, the dictation gate and the three take starters. Runs on the main thread;
// handlers change state at once and defer take and gate work to the main executor.
class HotkeyGestures {
public:
  struct Environment {
    Clock& clock;
    Executor& main;
    SettingsStore& settings;
    NotificationCenter& notifications;
    std::function<bool()> isSignedIn;                 // a session token is stored (bounded)
    std::function<bool()> isMeetingCapturing;         // the meeting capture service records
    std::function<bool()> meetingOperationInProgress; // a meeting start or stop is handled
    std::function<bool()> isRecorderRecording;        // the shared dictation recorder records
    std::function<std::shared_ptr<DictationTakeController>()> makeTakeController;
    std::function<void(DictationGate)> showGateNotice;
    std::function<void()> promptVerifyEmail; // with force
    std::function<void(double)> noteTakeDuration;
    // Whether a meeting's transcript can be made here (a speech model); absent: it can.
    std::function<bool()> canMakeTranscripts;
    // A read of the token answered that none is stored (a late read is no answer: the hold's
    // start asks again); absent: not `isSignedIn`.
    std::function<bool()> isSignedOut;
  };

  static constexpr double doubleTapThreshold = 0.4;
  // The most takes in flight at once: made and not yet let go (recording, finishing behind a
  // newer one, closing), each with its panel, its audio and its recognition. A person's fastest
  // takes leave a few; a press beyond the bound starts nothing and the take on screen says why.
  static constexpr size_t maxTakesInFlight = 16;
  static constexpr double holdThreshold = 0.12;
  static constexpr uint16_t spaceKeyCode = KeyCode::space;
  static constexpr uint16_t meetingKeyCode = KeyCode::m;

  explicit HotkeyGestures(Environment env);
  ~HotkeyGestures();
  HotkeyGestures(const HotkeyGestures&) = delete;
  HotkeyGestures& operator=(const HotkeyGestures&) = delete;

  void handleFlagsChanged(const KeyEvent& event);
  // `chordTapActive`: the chord tap handles M itself.
  void handleKeyDown(const KeyEvent& event, bool chordTapActive);
  void handleMeetingChord();
  void startQuickDictation();
  void startMatchedDictation();
  void toggleFloatingPanel();
  // `take` was started by a press that proved to be a repeat of held keys: while it is the
  // take that records, it goes as if it never started (its capture is dropped, nothing kept).
  void letGoOfRepeatedTake(const std::shared_ptr<DictationTakeController>& take);
  DictationGate dictationGate();
  // From the quit's start on, a press starts no take: the take being finished for the quit must
  // not give way to one that would only be cut short (the key may still be down then).
  void quitBegun() { quitting_ = true; }

  // State, read by the delegate and by tests.
  const std::shared_ptr<DictationTakeController>& floatingPanelController() const {
    return floatingPanelController_;
  }
  bool panelIsRecording() const { return panelIsRecording_; }
  bool fnIsDown() const { return fnIsDown_; }
  bool quickModeActive() const { return quickModeActive_; }
  bool chordConsumedFnRelease() const { return chordConsumedFnRelease_; }
  double lastFnPressTime() const { return lastFnPressTime_; }
  bool holdPending() const { return holdWorkItem_.has_value(); }
  size_t takesInFlight() const { return size_t(inFlight_.use_count()) - 1; }
  // Takes that gave way to a newer one and have not closed yet (one may still deliver its
  // text behind the new take); kept alive here until they close.
  const std::vector<std::shared_ptr<DictationTakeController>>& takesClosing() const {
    return closing_;
  }
  // Cancels a pending hold (shutdown).
  void cancelHold();

private:
  double uptime() const;
  bool knownSignedOut() const;
  // Acts on a refusal; true when the take may go on.
  bool admit(DictationGate gate);
  bool holdsTextForReview() const;
  // Whether the take still on screen keeps a new one from starting; it then says so on its pill.
  bool newTakeMustWait();
  // The take still on screen gives way to a new one; false when it cannot.
  bool makeWay();
  // Whether another take may be in flight; when not, the log and the take on screen say so.
  bool roomForATake();
  // A new take, counted in flight while it lives.
  std::shared_ptr<DictationTakeController> makeTake();
  // A release's stop of the take runs on the next turn, or sooner when a new take is to start:
  // the keys may reach us faster than the main thread turns, and each is weighed after the
  // work the one before asked for.
  void askStop(bool paste);
  struct AskedStop;
  // Runs `asked` while it is still the stop asked for (a new take's press may have run it).
  void runAskedStop(AskedStop asked);
  void stopTake(DictationTakeController& take, bool paste);
  // Whether no take on screen keeps a press from starting one.
  bool lastTakeCanGiveWay() const;
  static constexpr double meetingWaitStep = 0.05;
  static constexpr int meetingWaitTries = 40; // 2 s at most
  void startMeetingOnceTheTakeStopped(int triesLeft);
  void installCallbacks(const std::shared_ptr<DictationTakeController>& take, bool clearsQuickMode);
  template <class F> void later(F f);

  Environment env_;
  std::shared_ptr<HotkeyGestures*> self_; // callbacks hold it weakly
  std::shared_ptr<DictationTakeController> floatingPanelController_;
  std::vector<std::shared_ptr<DictationTakeController>> closing_;
  std::shared_ptr<int> inFlight_ = std::make_shared<int>(0); // each take holds a copy
  bool panelIsRecording_ = false;
  bool quitting_ = false;
  double lastFnPressTime_ = 0;
  bool fnIsDown_ = false;
  std::optional<Cancellable> holdWorkItem_;
  struct AskedStop {
    std::weak_ptr<DictationTakeController> take;
    bool paste = true;
    uint64_t serial = 0; // which ask it is
  };
  std::optional<AskedStop> stopAsked_; // until it ran
  uint64_t stopsAsked_ = 0;
  bool quickModeActive_ = false;
  std::optional<TimePoint> quickModeStartedAt_;
  bool chordConsumedFnRelease_ = false;
};

} // namespace orv
