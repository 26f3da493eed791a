#pragma once

#include "app/dictation/take/PanelAnchor.h"
#include "app/notices/MilestoneCelebrationModel.h"
#include "app/notices/RecordingMilestone.h"
#include "base/Executor.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv {

class SettingsStore;

// Celebrates the first time a user's take reaches a milestone: records it in the user's
// journal and, when it is new, shows the click-through card just above the take's panel for
// 2.65 s, with a cue on headphone-like outputs. Main thread only.
class MilestoneCelebrationController {
public:
  struct Environment {
    SettingsStore* settings = nullptr; // the standard settings when none
    Clock* clock = nullptr;            // the system clock when none
    Executor* main = nullptr;          // the main executor when none
    std::function<bool()> isHeadphoneLikeOutput;
    std::function<void()> playCue;                    // the milestone cue
    std::function<void(const ScreenRect&)> showPanel; // placed, in front, not activating
    std::function<void()> hidePanel;
  };

  static constexpr double panelWidth = 328;
  static constexpr double panelHeight = 118;
  static constexpr double stay = 2.65;

  // The application's controller: the cue player's milestone cue on headphone-like outputs of
  // the user's sound server. Its panel is attached by the views (`environment().showPanel`).
  static MilestoneCelebrationController& shared();
  MilestoneCelebrationController();
  explicit MilestoneCelebrationController(Environment environment);
  ~MilestoneCelebrationController();

  void celebrate(RecordingMilestone milestone, const PanelAnchor& anchor);
  void dismiss();

  // The panel's frame: centred on the anchor, its bottom 22 points above the anchor's, kept on
  // the anchor's visible screen.
  static ScreenRect panelFrame(const PanelAnchor& anchor);

  MilestoneCelebrationModel& model() { return model_; }
  Environment& environment() { return env_; }
  bool isShowing() const { return model_.milestone.has_value(); }

private:
  Environment env_;
  SettingsStore& settings_;
  Clock& clock_;
  Executor& main_;
  MilestoneCelebrationModel model_;
  std::optional<Cancellable> dismissWork_;
  std::shared_ptr<MilestoneCelebrationController*> self_;
};

} // namespace orv
