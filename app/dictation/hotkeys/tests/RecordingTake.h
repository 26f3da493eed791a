#pragma once

#include "app/dictation/hotkeys/HotkeyGestures.h"

#include <optional>
#include <string>
#include <vector>

namespace orv::test {

using Trace = std::vector<std::string>;

// A take controller that writes every call into the shared trace.
class RecordingTake final : public DictationTakeController {
public:
  explicit RecordingTake(Trace& trace) : trace_(trace) {}
  void showPanel(FloatingPanelMode mode, bool matchApp) override {
    trace_.push_back(mode == FloatingPanelMode::quick ? "show(quick)" : "show(standard)");
    visible = capturing = true;
  }
  void showMatchedPanel() override {
    trace_.push_back("matched");
    visible = capturing = true;
  }
  void stopRecording(bool shouldPaste) override {
    trace_.push_back(shouldPaste ? "stop(paste)" : "stop(hold)");
    capturing = false;
    if (onRecordingStopped)
      onRecordingStopped();
    if (!shouldPaste) {
      held = FloatingPanelState::reviewing;
      pending = "held text";
    }
  }
  bool closeFirstUseAsk() override { return false; }
  void confirm() override { trace_.push_back("confirm"); }
  void latchHandsFree() override { trace_.push_back("latch"); }
  void undoCancel() override {}
  void retryFailed() override {}
  void discardFailed() override {}
  void cancelTake() override { trace_.push_back("cancel"); }
  void dismissPanel() override {
    trace_.push_back("dismiss");
    visible = capturing = false;
    if (closesLater)
      return; // the test calls onDismiss, as a panel's fade would
    if (onDismiss)
      onDismiss();
  }
  // As a real take: not while it captures, nor while it failed and waits for retry.
  bool canGiveWay() const override { return !finishing && !capturing; }
  void giveWay() override {
    trace_.push_back("giveWay");
    if (transcribing) // finishes behind the new take: the test closes it
      return;
    dismissPanel();
  }
  void tellNewTakeWaits() override { trace_.push_back("tellWaits"); }
  std::string whyNewTakeWaits() const override {
    return finishing ? "the last one failed and waits for retry"
                     : "the last take is still recording";
  }
  void tellTakesStillFinishing() override { trace_.push_back("tellStillFinishing"); }
  bool isPanelVisible() const override { return visible; }
  FloatingPanelState state() const override { return held; }
  std::optional<std::string> pendingTranscript() const override { return pending; }

  bool visible = false;
  FloatingPanelState held = FloatingPanelState::recording;
  std::optional<std::string> pending;
  bool finishing = false;    // it failed and waits for retry or discard
  bool capturing = false;    // shown and not yet stopped
  bool closesLater = false;  // dismissPanel leaves onDismiss to the test
  bool transcribing = false; // its text is still being made: it gives way without closing

private:
  Trace& trace_;
};

} // namespace orv::test
