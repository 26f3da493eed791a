#pragma once

#include "app/dictation/take/FloatingPanelMode.h"
#include "app/dictation/take/FloatingPanelState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// What the application's hot keys need of one dictation take (the floating panel's controller).
// The take controller implements it; tests use a recording double. Main thread only.
class DictationTakeController {
public:
  virtual ~DictationTakeController() = default;

  // Shows the take's panel and starts capture.
  virtual void showPanel(FloatingPanelMode mode, bool matchApp) = 0;
  // The take styled to match the front application (may ask the first-use style question).
  virtual void showMatchedPanel() = 0;
  // True when the first-use question was up and is now closed (the key is used up).
  virtual bool closeFirstUseAsk() = 0;
  // `paste` false stops for review.
  virtual void stopRecording(bool paste) = 0;
  virtual void confirm() = 0;
  virtual void cancelTake() = 0;
  virtual void undoCancel() = 0;
  virtual void latchHandsFree() = 0;
  virtual void retryFailed() = 0;
  virtual void discardFailed() = 0;
  virtual void dismissPanel() = 0;
  // A new take is pressed for while this one is still on screen. Whether it can give way now:
  // not while its text is still being made, nor while a failed take waits for retry.
  virtual bool canGiveWay() const { return true; }
  // Ends this take for the new one as a new take ends it: a held or previewed text is
  // delivered, a text up for review is confirmed, the style question is kept raw.
  virtual void giveWay() { dismissPanel(); }
  // A press that cannot start a take yet (canGiveWay is false): the take's pill says why.
  virtual void tellNewTakeWaits() {}
  // Why it cannot give way now, for the log ("the last take is still recording").
  virtual std::string whyNewTakeWaits() const { return "the last take cannot give way yet"; }
  // A press refused because too many takes that gave way are still finishing: its pill says so.
  virtual void tellTakesStillFinishing() {}
  // The application is quitting: stop watching the desktop now, before the services it is
  // watched through go away.
  virtual void stopObservingDesktop() {}
  // The application is quitting: a take that records is stopped as its release stops it, and
  // its text, once made, is kept as a note and not delivered (the field may be gone).
  virtual void finishForQuit() {}
  // Whether a quit should wait for the take: it records, or its text is still being made.
  virtual bool holdsQuit() const { return false; }
  // The quit's time ran out before the text was made: the take's audio stays for the next start.
  virtual void quitTimeRanOut() {}
  // Whether its recorded audio is not kept anywhere yet: it records, or its stop has not handed
  // the audio back. A second quit request waits for it.
  virtual bool awaitsAudio() const { return false; }

  virtual bool isPanelVisible() const = 0;
  virtual FloatingPanelState state() const = 0;
  virtual std::optional<std::string> pendingTranscript() const = 0;

  // Held while the take lives: the hot keys count the takes in flight by it.
  std::shared_ptr<const void> inFlight;

  // Called on the main thread.
  std::function<void()> onDismiss;
  std::function<void()> onRecordingStarted;
  std::function<void()> onRecordingStopped;
};

} // namespace orv
