#pragma once

#include "app/onboarding/flow/StageDriver.h"
#include "app/onboarding/flow/StickerMotion.h"
#include "app/onboarding/flow/StreakStage.h"
#include "app/onboarding/flow/views/StageView.h"

namespace orv {

// The streak stage: fourteen day cells fill in with their notes as dots, the day and note
// counters run up, the flame grows and pops and the "0 missed" chip appears, under a caption
// of four beats. A pure function of the stage clock's progress and seam fade; 452 × 248.
class StreakStageView : public StageView {
public:
  explicit StreakStageView(Clock& clock, StreakStage stage = {}, QWidget* parent = nullptr);

  static constexpr QSizeF naturalSize{452, 248};

  // One frame at progress p with the seam fade, the flame sticker at `flamePose`.
  static void paintFrame(QPainter& painter, const QRectF& frame, const StreakStage& stage, double p,
                         double fade, const StickerPose& flamePose = {});

  const StreakStage& stage() const { return stage_; }
  const StageDriver& driver() const { return driver_; }
  void paintStage(QPainter& painter, const QRectF& frame) override;
  bool isMoving() const override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  StreakStage stage_;
  StageDriver driver_;
  StickerMotion flame_{0, false};
};

} // namespace orv
