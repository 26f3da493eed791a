#pragma once

#include "app/notices/NoticePresenter.h"
#include "app/notices/PillNudgeModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

// Shows one nudge at a time at the bottom centre of the screen under the pointer for 8 s after
// its latest show; the card's button closes it and runs the nudge's action. The nudge centre
// is its only caller. Main thread only.
class PillNudgeController {
public:
  static constexpr double stay = 8.0;

  struct Actions {
    std::function<void(const std::string& url)> openURL;       // none: the workspace
    std::function<void(const std::string& uid)> useMicrophone; // none: the device manager
    std::function<void()> activateApplication;                 // none: NoticeActions
    // Registers the application to open at login; the failure's text. None: the autostart
    // entry of the running program.
    std::function<std::optional<std::string>()> registerLoginItem;
  };
  struct Environment {
    NoticePresenter::Environment presenter;
    Actions actions;
  };

  static PillNudgeController& shared();
  PillNudgeController();
  explicit PillNudgeController(Environment environment);
  // Replaces the environment; before the first show (the application's wiring).
  void configure(Environment environment);

  void show(const PillNudge& nudge);
  void dismiss();
  void performAction();
  bool isPanelVisible() const { return presenter_->isVisible(); }

  PillNudgeModel& model() { return model_; }
  const NoticePresenter& presenter() const { return *presenter_; }

private:
  void fillDefaults();

  Environment env_;
  PillNudgeModel model_;
  std::unique_ptr<NoticePresenter> presenter_;
};

} // namespace orv
