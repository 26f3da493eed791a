#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orv {

// What the hot keys need of one dictation take (the floating panel's controller). The take
// controller implements it; tests use a recording double.
class DictationTakeController {
public:
  enum class State { recording, processing, reviewing, done, cancelled, error, noSpeech };

  virtual ~DictationTakeController() = default;

  virtual void showPanel(bool startRecording, bool quickMode, bool matchApp, bool allowNotch) = 0;
  virtual void startMatchedTake() = 0;
  virtual void stopRecording(bool shouldPaste) = 0;
  virtual bool closeFirstUseAsk() = 0;
  virtual void confirmPending() = 0;
  virtual void latchHandsFree() = 0;
  virtual void cancelTake() = 0;
  virtual void dismissPanel() = 0;

  virtual bool isPanelVisible() const = 0;
  virtual State state() const = 0;
  virtual std::optional<std::string> pendingTranscript() const = 0;

  // Called on the main thread.
  std::function<void()> onDismiss;
  std::function<void()> onRecordingStarted;
  std::function<void()> onRecordingStopped;
};

} // namespace orv
