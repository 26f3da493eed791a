/*
 * Carries each prompt change to the attached panel or, with none attached, to the log. The panel's
 * choices come back through this object, which looks up its own callback only when the choice is
 * made. The preview and live panel flags, the last title and the prompting state are kept here
 * with or without a panel, so a new panel can be brought up to date without the owner setting the
 * flags again.
 */
#include "app/shell/AppMeetingPrompt.h"

#include "app/meetings/MeetingFinishCard.h"
#include "app/meetings/prompt/MeetingPromptPanel.h"
#include "base/Log.h"

namespace orv {

namespace {

void logPrompt(const std::string& line) {
  Log::line("MeetingPrompt", line);
}

} // namespace

AppMeetingPrompt::AppMeetingPrompt() = default;
// Defined here because the header only forward-declares the panel, and unique_ptr needs the
// complete type to delete it.
AppMeetingPrompt::~AppMeetingPrompt() = default;

void AppMeetingPrompt::attach(std::unique_ptr<MeetingPromptPanel> panel) {
  panel_ = std::move(panel);
  if (!panel_)
    return;
  // The panel calls back through this prompt, so callbacks set later still reach their owner.
  auto forward = [this](std::function<void()> MeetingPromptPresenting::*callback) {
    // The member is read and copied at the time of the call, so a handler that replaces or clears
    // itself while running is not destroyed under its own feet; an unset one does nothing.
    return [this, callback] {
      if (auto f = this->*callback)
        f();
    };
  };
  panel_->onStart = forward(&MeetingPromptPresenting::onStart);
  panel_->onCancel = forward(&MeetingPromptPresenting::onCancel);
  panel_->onStop = forward(&MeetingPromptPresenting::onStop);
  panel_->onDismissError = forward(&MeetingPromptPresenting::onDismissError);
  panel_->onAction = forward(&MeetingPromptPresenting::onAction);
  panel_->onFinishClosed = forward(&MeetingPromptPresenting::onFinishClosed);
  panel_->onOpenNote = [this](std::int64_t noteID) {
    if (auto f = onOpenNote)
      f(noteID);
  };
  // Both flags may have been set before this panel came, so the kept values are put on it now.
  setPreview(preview_);
  setHasOpenLivePanel(hasLivePanel_);
}

void AppMeetingPrompt::showPrompt(const std::string& line) {
  prompting_ = true;
  panel_ ? panel_->showPrompt(line) : logPrompt(line);
}

void AppMeetingPrompt::showStarting() {
  prompting_ = false;
  panel_ ? panel_->showStarting() : logPrompt("Starting the recording");
}

void AppMeetingPrompt::showRecording(WallTime since) {
  prompting_ = false;
  panel_ ? panel_->showRecording(since) : logPrompt("Recording");
}

void AppMeetingPrompt::showProcessing() {
  prompting_ = false;
  panel_ ? panel_->showProcessing() : logPrompt("Processing the meeting");
}

void AppMeetingPrompt::showMessage(const std::string& title, const std::string& detail,
                                   const std::optional<std::string>& actionTitle) {
  prompting_ = false;
  lastTitle_ = title;
  // Keeps lastMessageRefused() about the same message as lastMessageTitle(): a plain message after
  // a refusal turns it false again.
  lastRefused_ = false;
  panel_ ? panel_->showMessage(title, detail, actionTitle) : logPrompt(title + " \u2014 " + detail);
}

void AppMeetingPrompt::showRefusal(const std::string& title, const std::string& detail) {
  prompting_ = false;
  lastTitle_ = title;
  lastRefused_ = true;
  panel_ ? panel_->showRefusal(title, detail) : logPrompt(title + " \u2014 " + detail);
}

void AppMeetingPrompt::showWithoutNote(const std::string& title, const std::string& detail) {
  prompting_ = false;
  lastTitle_ = title;
  lastRefused_ = false;
  panel_ ? panel_->showWithoutNote(title, detail) : logPrompt(title + " \u2014 " + detail);
}

void AppMeetingPrompt::showFinishCard(const MeetingFinishCard& card) {
  prompting_ = false;
  panel_ ? panel_->showFinishCard(card) : logPrompt("Saving " + card.title);
}

void AppMeetingPrompt::showSavedCard(const MeetingFinishCard& card) {
  prompting_ = false;
  panel_ ? panel_->showSavedCard(card) : logPrompt("Saved " + card.title);
}

void AppMeetingPrompt::hide() {
  prompting_ = false;
  if (panel_)
    panel_->hide();
}

bool AppMeetingPrompt::isShowingPrompt() const {
  // The panel's own state decides while there is one. prompting_ is updated then too, so after a
  // detach it reflects the last change asked for.
  return panel_ ? panel_->isShowingPrompt() : prompting_;
}

void AppMeetingPrompt::setPreview(bool preview) {
  preview_ = preview;
  if (!panel_)
    return;
  MeetingPromptModel& model = panel_->model();
  model.isPreview = preview;
  // Only turning the preview on clears both texts; turning it off leaves them as they are.
  if (preview)
    model.you = model.them = "";
  model.publish();
}

void AppMeetingPrompt::setHasOpenLivePanel(bool has) {
  hasLivePanel_ = has;
  if (!panel_)
    return;
  // The handler follows the flag: it is emptied when there is no live panel, and otherwise looks
  // up the callback at each call, so that one can be set later.
  panel_->onOpenLivePanel = has ? std::function<void()>([this] {
    if (auto f = onOpenLivePanel)
      f();
  })
                                : nullptr;
  panel_->model().hasOpenLivePanel = has;
  panel_->model().publish();
}

void AppMeetingPrompt::makeKeyWindow() {
  if (panel_ && panel_->window())
    panel_->window()->orderFront(true);
}

} // namespace orv
