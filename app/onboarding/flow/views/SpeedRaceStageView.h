#pragma once

#include "app/onboarding/flow/SpeedRaceFigures.h"
#include "app/onboarding/flow/views/ComparisonBars.h"

namespace orv {

// Speaking raced against typing: two bars to the ratio of the speeds under "4x faster", over
// a caption of the seconds sixty words take each way. Its only motion is the bars' growth.
class SpeedRaceStageView : public ComparisonBars {
public:
  SpeedRaceStageView(int spokenWPM, int typedWPM, Clock& clock, QWidget* parent = nullptr);

  static Content contentFor(const SpeedRaceFigures& figures);
  const SpeedRaceFigures& figures() const { return figures_; }

private:
  SpeedRaceFigures figures_;
};

} // namespace orv
