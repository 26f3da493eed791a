/*
 * Looks the milestone up in the journal, records it and, for a new one, updates the model, places
 * the panel, plays the cue where it fits and schedules the dismissal. The timer or a direct call
 * then hides the panel and clears the model. Panel and cue are reached through optional callbacks,
 * and the delayed step finds the controller through a weak pointer.
 */
#include "app/notices/MilestoneCelebrationController.h"

#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/capture/DictationSoundPlayer.h"
#include "app/notices/HeadphoneLikeOutput.h"
#include "app/notices/MilestoneJournalEntry.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"

#include <algorithm>

namespace orv {

MilestoneCelebrationController& MilestoneCelebrationController::shared() {
  // Allocated once and never deleted, so its destructor does not run at exit.
  static MilestoneCelebrationController* controller = [] {
    Environment e;
    e.isHeadphoneLikeOutput = [] {
      return isHeadphoneLikeOutput(AudioInputDeviceManager::shared().audioSystem());
    };
    e.playCue = [] {
      // A running capture does not hold this cue back; the player's other conditions do.
      auto& player = DictationSoundPlayer::shared();
      const bool capturing = player.captureActive.exchange(false);
      player.play(player.milestoneBuffer);
      player.captureActive = capturing;
    };
    return new MilestoneCelebrationController(std::move(e));
  }();
  return *controller;
}

MilestoneCelebrationController::MilestoneCelebrationController()
    : MilestoneCelebrationController(Environment{}) {}

MilestoneCelebrationController::MilestoneCelebrationController(Environment environment)
    : env_(std::move(environment)),
      settings_(env_.settings ? *env_.settings : SettingsStore::standard()),
      clock_(env_.clock ? *env_.clock : Clock::system()),
      main_(env_.main ? *env_.main : MainExecutor::shared()),
      self_(std::make_shared<MilestoneCelebrationController*>(this)) {
  model_.startedAt = clock_.wallNow();
}

// The shared cell is set to null before the cancel, so a step that has already locked it finds no
// controller and does nothing.
MilestoneCelebrationController::~MilestoneCelebrationController() {
  *self_ = nullptr;
  if (dismissWork_)
    dismissWork_->cancel();
}

ScreenRect MilestoneCelebrationController::panelFrame(const PanelAnchor& anchor) {
  const ScreenRect& screen = anchor.visibleScreenFrame;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires; on a screen narrower than 328 the panel starts at the left edge. With the anchor's
  // centre at 100 on a screen from 0 to 1920, 100 - 164 = -64 becomes 0.
  const double left = std::clamp(anchor.centreX - panelWidth / 2, screen.minX(),
                                 std::max(screen.minX(), screen.maxX() - panelWidth));
  const double bottom = std::clamp(anchor.bottomY + 22, screen.minY(),
                                   std::max(screen.minY(), screen.maxY() - panelHeight));
  return {left, bottom, panelWidth, panelHeight};
}

void MilestoneCelebrationController::celebrate(RecordingMilestone milestone,
                                               const PanelAnchor& anchor) {
  // Asked before the recording, which would itself make the answer true. A repeat is still counted
  // but shows nothing.
  const bool seen = hasAchievedMilestone(settings_, milestone);
  const WallTime now = clock_.wallNow();
  recordMilestone(settings_, milestone, now);
  if (seen)
    return;
  model_.milestone = milestone;
  model_.startedAt = now;
  model_.changed.notify();
  if (env_.showPanel)
    env_.showPanel(panelFrame(anchor));
  if (env_.isHeadphoneLikeOutput && env_.isHeadphoneLikeOutput() && env_.playCue)
    env_.playCue();
  // A new milestone during the stay of the last one gets the full 2.65 s.
  if (dismissWork_)
    dismissWork_->cancel();
  std::weak_ptr<MilestoneCelebrationController*> weak = self_;
  dismissWork_ = main_.postAfter(seconds(stay), [weak] {
    if (auto self = weak.lock(); self && *self)
      (*self)->dismiss();
  });
}

void MilestoneCelebrationController::dismiss() {
  if (dismissWork_)
    dismissWork_->cancel();
  dismissWork_.reset();
  if (env_.hidePanel)
    env_.hidePanel();
  model_.milestone.reset();
  model_.changed.notify();
}

} // namespace orv
