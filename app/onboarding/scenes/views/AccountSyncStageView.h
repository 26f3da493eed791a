#pragma once

#include "app/onboarding/flow/AccountSyncStage.h"
#include "app/onboarding/flow/StageDriver.h"
#include "app/onboarding/flow/views/StageView.h"

namespace orv {

// The account step's looping illustration: the first note of a Mac's list flies across to a
// phone, which then shows "Synced", under a caption of three beats. A pure function of the
// stage clock's progress and seam fade (9 s and 2.4 s of dwell); still mode shows the final
// frame. Without notes it draws the Mac, the phone and the caption, and no card.
class AccountSyncStageView : public StageView {
public:
  explicit AccountSyncStageView(Clock& clock, AccountSyncStage stage = {},
                                QWidget* parent = nullptr);

  // One frame at progress p under the seam fade, the drawing area at `frame`'s top-left.
  static void paintFrame(QPainter& painter, const QRectF& frame, const AccountSyncStage& stage,
                         double p, double fade);

  const AccountSyncStage& stage() const { return stage_; }
  const StageDriver& driver() const { return driver_; }
  void paintStage(QPainter& painter, const QRectF& frame) override;
  bool isMoving() const override;

private:
  AccountSyncStage stage_;
  StageDriver driver_;
};

} // namespace orv
