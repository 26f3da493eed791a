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
    visible = true;
  }
  void showMatchedPanel() override {
    trace_.push_back("matched");
    visible = true;
  }
  void stopRecording(bool shouldPaste) override {
    trace_.push_back(shouldPaste ? "stop(paste)" : "stop(hold)");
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
    visible = false;
    if (closesLater)
      return; // the test calls onDismiss, as a panel's fade would
    if (onDismiss)
      onDismiss();
  }
  bool canGiveWay() const override { return !finishing; }
  void giveWay() override {
    trace_.push_back("giveWay");
    dismissPanel();
  }
  void tellNewTakeWaits() override { trace_.push_back("tellWaits"); }
  bool isPanelVisible() const override { return visible; }
  FloatingPanelState state() const override { return held; }
  std::optional<std::string> pendingTranscript() const override { return pending; }

  bool visible = false;
  FloatingPanelState held = FloatingPanelState::recording;
  std::optional<std::string> pending;
  bool finishing = false;   // it failed and waits for retry or discard
  bool closesLater = false; // dismissPanel leaves onDismiss to the test

private:
  Trace& trace_;
};

} // namespace orv::test
