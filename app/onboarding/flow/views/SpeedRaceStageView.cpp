/*
 * Turns a spoken and a typed speed into the content of a two-bar comparison, leaving the drawing
 * and the growth of the bars to ComparisonBars.
 */
#include "app/onboarding/flow/views/SpeedRaceStageView.h"

namespace orv {

ComparisonBars::Content SpeedRaceStageView::contentFor(const SpeedRaceFigures& f) {
  Content c;
  c.rows.emplace_back("Speaking", f.spokenValue(), 1.0, true);
  c.rows.emplace_back("Typing", f.typedValue(), f.typedFraction(), false);
  c.headline = f.headline();
  c.headlineNote = SpeedRaceFigures::headlineNote;
  c.sticker = Sticker::bolt;
  c.stickerFallback = "bolt.fill";
  c.caption = f.caption();
  c.trackW = 452;
  c.trackH = 34;
  c.laneGap = 22;
  return c;
}

// The figures are built twice because the base class takes its content before the member figures_
// exists.
SpeedRaceStageView::SpeedRaceStageView(int spokenWPM, int typedWPM, Clock& clock, QWidget* parent)
    : ComparisonBars(contentFor(SpeedRaceFigures(spokenWPM, typedWPM)), clock, parent),
      figures_(spokenWPM, typedWPM) {
  setAccessibleName(SpeedRaceFigures::accessibilityLabel);
}

} // namespace orv
