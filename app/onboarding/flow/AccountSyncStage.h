#pragma once

#include <string>
#include <vector>

namespace orv {

// The account step's illustration as numbers: a Mac window with a list of notes, a phone, and
// the first note flying from one to the other before the phone shows "Synced". Every value is
// a function of the stage clock's progress p; sizes in points of the drawing area.
struct AccountSyncStage {
  struct Note {
    std::string title;
    std::string line;
  };
  // Where the travelling card is drawn: its top-left corner, its scale about that corner, its
  // opacity and its shadow's opacity.
  struct Card {
    double x = 0;
    double y = 0;
    double scale = 1;
    double opacity = 0;
    double shadowOpacity = 0;
  };
  // A further note's row on the Mac: its opacity and how far below its place it still is.
  struct RowMotion {
    double opacity = 0;
    double drop = 0;
  };

  double duration = 9;
  double dwell = 2.4;
  double drawEnd = 0.14;
  double settleEnd = 0.3;
  double crossEnd = 0.62;
  double landEnd = 0.78;
  double badgeEnd = 0.9;
  double stageW = 452, stageH = 214;
  double macW = 270, macH = 186;
  double phoneW = 104, phoneH = 200;
  double rowH = 34;
  std::vector<Note> notes{{"Call Sam back", "About Friday, and grab milk on the way."},
                          {"Proposal notes", "Design signed off, waiting on delivery."},
                          {"Ideas", "A weekly digest of everything I said."}};
  std::vector<std::string> beats{"Your notes live on this computer.",
                                 "Sign in and every new one follows you.",
                                 "Open your phone and it is already there."};
  std::vector<double> beatBounds{0, 0.3, 0.66, 1.01};

  static constexpr const char* accessibilityLabel =
      "A note made on this computer crosses to an iPhone and shows as synced.";
  static constexpr double seamFade = 0.45;
  static constexpr double captionGap = 16;
  static constexpr double captionHeight = 18;

  // (p − a) / (b − a) clamped to 0 … 1; a step at b when b is not after a.
  static double ramp(double p, double a, double b);
  static double out3(double x);
  static double inout3(double x);
  // Ease out with a slight overshoot (about 1.045 near x = 0.65).
  static double back(double x);

  // The Mac's and the phone's appearance, 0 … 1 (opacity; scale 0.94 + 0.06 × it).
  double macAppear(double p) const;
  double phoneAppear(double p) const;
  // The first row on the Mac, under the card.
  double firstRowOpacity(double p) const;
  RowMotion rowMotion(size_t i, double p) const;
  Card card(double p) const;
  // The badge's raw pop k; drawn at max(k, 0.01) scale and min(k, 1) opacity.
  double badge(double p) const;
  double badgeScale(double p) const;
  double badgeOpacity(double p) const;
  // The view's outer height: the drawing area and the caption below it.
  double outerHeight() const { return stageH + 34; }
};

} // namespace orv
