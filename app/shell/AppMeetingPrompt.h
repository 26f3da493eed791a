#pragma once

#include "app/meetings/detection/MeetingPromptPresenting.h"

#include <memory>
#include <optional>
#include <string>

namespace orv {

class MeetingPromptPanel;

// The coordinator's prompt in the application: the notch prompt panel once the desktop's views
// have attached one, until then (and without a display) each change is logged as a
// "[MeetingPrompt]" line. Main thread only.
class AppMeetingPrompt final : public MeetingPromptPresenting {
public:
  AppMeetingPrompt();
  ~AppMeetingPrompt() override;

  // Takes the panel and routes its choices to this prompt's callbacks; none detaches it.
  void attach(std::unique_ptr<MeetingPromptPanel> panel);
  MeetingPromptPanel* panel() const { return panel_.get(); }
  // The last message's title (also while logged only).
  const std::string& lastMessageTitle() const { return lastTitle_; }
  bool lastMessageRefused() const { return lastRefused_; }

  void showPrompt(const std::string& line) override;
  void showStarting() override;
  void showRecording(WallTime since) override;
  void showProcessing() override;
  void showMessage(const std::string& title, const std::string& detail,
                   const std::optional<std::string>& actionTitle) override;
  void showRefusal(const std::string& title, const std::string& detail) override;
  void showWithoutNote(const std::string& title, const std::string& detail) override;
  void showFinishCard(const MeetingFinishCard& card) override;
  void showSavedCard(const MeetingFinishCard& card) override;
  void hide() override;
  bool isShowingPrompt() const override;
  void setPreview(bool preview) override;
  void setHasOpenLivePanel(bool has) override;
  void makeKeyWindow() override;

private:
  std::unique_ptr<MeetingPromptPanel> panel_;
  std::string lastTitle_;
  bool lastRefused_ = false;
  bool prompting_ = false; // logged only
  bool preview_ = false;
  bool hasLivePanel_ = false;
};

} // namespace orv
