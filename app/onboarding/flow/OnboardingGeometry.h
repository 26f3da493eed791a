#pragma once

namespace orv {

// The onboarding panel's measures for a window of W × H points: a wide window (at least 860)
// shows the stage column beside the card; a narrower one only the card, with a compact stage
// above the page.
struct OnboardingGeometry {
  static constexpr double wideMinimumWidth = 860;
  static constexpr double contentMaxWidth = 600;

  double panelWidth = 0;
  double panelHeight = 0;
  double stageWidth = 0; // 0 in the compact layout
  double cardWidth = 0;
  bool compactLayout = false;
  double windowHeight = 820;

  static OnboardingGeometry forWindow(double width, double height);

  // The brand bars of the permissions stage.
  double waveBarsHeight() const;
  // Vertical padding of the card's content column.
  double contentVerticalPadding() const;
  // Height of the stage shown above the page in the compact layout.
  double compactStageHeight() const;
};

} // namespace orv
