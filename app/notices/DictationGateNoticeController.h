#pragma once

#include "app/dictation/hotkeys/DictationGate.h"
#include "app/notices/DictationGateNoticeModel.h"
#include "app/notices/NoticePresenter.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv {

// The card that says why a dictation did not start (signed out, setup unfinished), at the
// bottom centre of the screen under the pointer for 4 s after its latest show, with the error
// cue when it appears and a button that brings the main window forward. Main thread only.
class DictationGateNoticeController {
public:
  static constexpr double stay = 4.0;

  struct Environment {
    NoticePresenter::Environment presenter;
    std::function<void()> playErrorCue;        // none: the cue player's error cue
    std::function<void()> activateApplication; // none: NoticeActions
  };

  static DictationGateNoticeController& shared();
  DictationGateNoticeController();
  explicit DictationGateNoticeController(Environment environment);
  // Replaces the environment; before the first show (the application's wiring).
  void configure(Environment environment);

  // A gate without copy changes nothing, also not a notice on screen.
  void show(DictationGate gate);
  // A notice that is not a refusal (the take goes on): no cue, no gate. `action`, where given,
  // is what its button does instead of bringing the application forward; `otherAction` is
  // what the copy's other button does.
  void showNotice(DictationGateNoticeCopy copy, std::function<void()> action = {},
                  std::function<void()> otherAction = {});
  void dismiss();
  void performAction();
  // The other button's; nothing but the dismissal where the notice has none.
  void performOtherAction();

  std::optional<DictationGate> currentGate() const { return currentGate_; }
  DictationGateNoticeModel& model() { return model_; }
  const NoticePresenter& presenter() const { return *presenter_; }

private:
  Environment env_;
  DictationGateNoticeModel model_;
  std::optional<DictationGate> currentGate_;
  std::function<void()> action_; // the shown notice's own button, if any
  std::function<void()> otherAction_;
  std::unique_ptr<NoticePresenter> presenter_;
};

} // namespace orv
