#pragma once

#include "app/onboarding/flow/DictationPlacement.h"
#include "app/onboarding/flow/DictationPlacementStage.h"

#include <cstddef>
#include <string>

namespace orv {

// The placement preview's camera and word reveal in a W × H box: the laptop's screen width c
// (never below 120), the zoom anchor on the notch or the pill, the zoom scale about it and the
// vertical offset that keeps the notch high (up only) or the pill low (down only).
struct PlacementSceneGeometry {
  double boxWidth = 0, boxHeight = 0;
  DictationPlacement placement = DictationPlacement::notch;

  static constexpr double wordsPerSecond = 3.2;
  static constexpr const char* sampleSentence =
      "Grab milk on the way home and call Sam back about Friday";

  double unit() const; // c
  double laptopWidth() const { return 1.0865 * unit(); }
  double laptopHeight() const { return 0.704 * unit(); }
  // The anchor's unit y in the laptop's frame (x is always 0.5).
  double anchorY() const;
  // The anchor's y in the box, before any zoom.
  double anchorYInBox() const;
  double zoomScale() const;
  double zoomOffset() const;

  // Zoomed while a take is under way, unless the camera is held or motion is reduced.
  static bool isZoomed(DictationPlacementStage stage, bool holdsCamera, bool reduceMotion);
  // The words of a text of `wordCount` words shown at `stage` after `elapsed` live seconds.
  static std::size_t wordsShown(DictationPlacementStage stage, double elapsed,
                                std::size_t wordCount, bool reduceMotion);
  // `resultText` trimmed; the sample sentence when nothing is left.
  static std::string displayText(const std::string& resultText);
};

} // namespace orv
