#pragma once

#include "base/Clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orv {

struct MeetingFinishCard;

// The meeting prompt at the notch as the recording coordinator drives it: what it shows, the
// choices it reports and the few model flags the coordinator sets. The application's panel
// implements it over the notch window; tests script it. Main thread only.
class MeetingPromptPresenting {
public:
  virtual ~MeetingPromptPresenting() = default;

  // The user's choices, set by the coordinator.
  std::function<void()> onStart;        // record the call asked about
  std::function<void()> onCancel;       // the prompt was declined
  std::function<void()> onStop;         // stop the recording
  std::function<void()> onDismissError; // the message was dismissed
  std::function<void()> onAction;       // the message's action button
  std::function<void()> onOpenLivePanel;
  std::function<void(std::int64_t)> onOpenNote;
  std::function<void()> onFinishClosed; // the finish card folded away

  virtual void showPrompt(const std::string& line) = 0;
  virtual void showStarting() = 0;
  virtual void showRecording(WallTime since) = 0;
  virtual void showProcessing() = 0;
  virtual void showMessage(const std::string& title, const std::string& detail,
                           const std::optional<std::string>& actionTitle) = 0;
  // Why a meeting did not start; a plain message where the prompt draws no refusal.
  virtual void showRefusal(const std::string& title, const std::string& detail) {
    showMessage(title, detail, std::nullopt);
  }
  // A meeting that ended without a note; a plain message where the prompt draws none.
  virtual void showWithoutNote(const std::string& title, const std::string& detail) {
    showMessage(title, detail, std::nullopt);
  }
  // The note's card while it is being saved.
  virtual void showFinishCard(const MeetingFinishCard& card) = 0;
  // The saved note's card, which folds away by itself.
  virtual void showSavedCard(const MeetingFinishCard& card) = 0;
  virtual void hide() = 0;
  virtual bool isShowingPrompt() const = 0;
  // The model's preview flag; entering a preview also empties both live lines.
  virtual void setPreview(bool preview) = 0;
  virtual void setHasOpenLivePanel(bool has) = 0;
  // Gives the prompt's window the keyboard.
  virtual void makeKeyWindow() = 0;
};

} // namespace orv
