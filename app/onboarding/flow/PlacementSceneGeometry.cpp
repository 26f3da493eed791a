/*
 * Works out the preview's camera from a box size and a placement. Lengths scale from unit(); the
 * anchor is found first as a fraction of the laptop's height and then in the box, and the zoom's
 * scale and offset follow from it. Two static rules read the stage instead, to decide whether the
 * camera zooms and how many words show. Nothing is cached, so a changed box or placement counts at
 * the next call.
 */
#include "app/onboarding/flow/PlacementSceneGeometry.h"

#include "app/onboarding/scenes/OnboardingDesktopGeometry.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

constexpr double placementDisplayWidth = 1512;
constexpr double placementIslandWidth = 391.584;
constexpr double placementPillWidth = 116;
constexpr double placementPillInset = 33;

} // namespace

double PlacementSceneGeometry::unit() const {
  return OnboardingDesktopGeometry::screenWidth(boxWidth, boxHeight); // the desktop's own fit
}

double PlacementSceneGeometry::anchorY() const {
  // The negated test also turns away NaN, which a plain <= 0 would let through.
  if (!(laptopHeight() > 0))
    return 0;
  // Dividing by 0.704, the laptop's height in units of c, gives a fraction of that height: about
  // 0.018 for the notch and (0.6615 - 0.0218) / 0.704, about 0.909, for the pill.
  return placement == DictationPlacement::notch
             ? 0.0125 / 0.704
             : (0.0125 + 0.649 - placementPillInset / placementDisplayWidth) / 0.704;
}

double PlacementSceneGeometry::anchorYInBox() const {
  // The laptop is centred vertically, so the added margin turns negative when it is taller than
  // the box.
  return anchorY() * laptopHeight() + (boxHeight - laptopHeight()) / 2;
}

double PlacementSceneGeometry::zoomScale() const {
  const double perPoint = unit() / placementDisplayWidth;
  // The island aims at 45 % of the box's width. With unit() at 378 it is drawn 97.9 wide, so a box
  // 400 wide gives 180 / 97.9, about 1.84. The lower bound of 1 keeps the zoom from ever shrinking
  // the scene.
  if (placement == DictationPlacement::notch)
    return std::clamp(boxWidth * 0.45 / (perPoint * placementIslandWidth), 1.0, 1.9);
  return std::clamp(boxWidth * 0.2 / (perPoint * placementPillWidth), 1.0, 1.7);
}

double PlacementSceneGeometry::zoomOffset() const {
  const double y = anchorYInBox();
  if (placement == DictationPlacement::notch)
    return std::min(0.0, 0.06 * boxHeight - y);
  return std::max(0.0, 0.82 * boxHeight - y);
}

bool PlacementSceneGeometry::isZoomed(DictationPlacementStage stage, bool holdsCamera,
                                      bool reduceMotion) {
  using S = DictationPlacementStage;
  return !reduceMotion && !holdsCamera &&
         (stage == S::live || stage == S::open || stage == S::processing || stage == S::pasted);
}

std::size_t PlacementSceneGeometry::wordsShown(DictationPlacementStage stage, double elapsed,
                                               std::size_t wordCount, bool reduceMotion) {
  using S = DictationPlacementStage;
  // Reduced motion is tested before the stage, so the whole text shows even when idle.
  if (reduceMotion)
    return wordCount;
  if (stage == S::idle)
    return 0;
  if (stage != S::live && stage != S::open)
    return wordCount;
  const double typed = std::floor(std::max(0.0, elapsed) * wordsPerSecond);
  // Compared as doubles before the cast, because converting a double too large for size_t is
  // undefined. Twelve words are complete after 12 / 3.2 = 3.75 s.
  return typed >= double(wordCount) ? wordCount : std::size_t(typed);
}

std::string PlacementSceneGeometry::displayText(const std::string& resultText) {
  const char* space = " \t\n\r\f\v";
  const auto first = resultText.find_first_not_of(space);
  if (first == std::string::npos)
    return sampleSentence;
  const auto last = resultText.find_last_not_of(space);
  return resultText.substr(first, last - first + 1);
}

} // namespace orv
