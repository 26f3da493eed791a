/*
 * Holds the fixed geometry of the call canvas and blends the moving parts linearly between their
 * closed and open places. One open value drives the tiles and the panel, so they stay in step.
 */
#include "app/onboarding/mockups/meet/MeetCallLayout.h"

#include "app/onboarding/mockups/LetterboxFit.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

double meetLerp(double from, double to, double f) {
  return from + (to - from) * f;
}

} // namespace

MeetCallLayout::Fit MeetCallLayout::fit(double width, double height) {
  const LetterboxFit fit = LetterboxFit::of(width, height, canvasWidth, canvasHeight);
  return {fit.scale, fit.canvas};
}

bool MeetCallLayout::panelOpen(const AppScreenState& state) {
  return state.isDictating || state.sent || !state.typed.empty();
}

MeetCallLayout::Rect MeetCallLayout::header() {
  return {0, 0, canvasWidth, 56};
}

// Both ends are 16:9, so the blend keeps that shape: at open 0.5 the tile is 872 × 490.5.
MeetCallLayout::Rect MeetCallLayout::guestTile(double open) {
  return {meetLerp(120, 24, open), meetLerp(56, 105, open), meetLerp(960, 784, open),
          meetLerp(540, 441, open)};
}

double MeetCallLayout::guestScale(double tileWidth) {
  return tileWidth / 960;
}

MeetCallLayout::Rect MeetCallLayout::selfTile(double open) {
  return {meetLerp(940, 564, open), 488, 232, 132};
}

// At open 0 the left edge is 1224, 24 past the canvas; at 1 the card spans 824 to 1184.
MeetCallLayout::Rect MeetCallLayout::panel(double open) {
  return {824 + panelSlide * (1 - open), 60, 360, 564};
}

MeetCallLayout::Rect MeetCallLayout::controlBar() {
  return {0, 632, canvasWidth, 88};
}

} // namespace orv
