#pragma once

#include <string>
#include <vector>

namespace orv {

// The figures of the streak stage at stage progress p: fourteen day cells fill one after
// another with their notes as dots, the counters run up, the flame pops and the "0 missed"
// chip fades in. Members hold the onboarding's values.
struct StreakStage {
  std::vector<int> dailyNotes = {3, 4, 2, 5, 3, 4, 3, 2, 5, 4, 3, 4, 3, 3};
  double duration = 12;
  double dwell = 2;
  double drawEnd = 0.1;
  double fillStart = 0.1;
  double fillEnd = 0.72;
  double flameEnd = 0.84;
  double confirmEnd = 0.94;
  double stageHeight = 214;
  double cell = 54;
  double cellGap = 8;
  int columns = 7;
  std::vector<std::string> beats = {"A day counts the moment you capture anything at all.",
                                    "Two weeks, one after another.", "Not one of them missed.",
                                    "Forty-eight notes that would not otherwise exist."};
  std::vector<double> beatBounds = {0, 0.24, 0.62, 0.86, 1.01};

  // One day cell: how far it has appeared and filled, and its scale about its centre.
  struct Cell {
    double draw = 0;
    double dayFill = 0;
    double scale = 1;
    double opacity = 0;
  };

  // The stage as made: a column count below 1 would divide by zero, so it becomes 1 (logged).
  StreakStage made() const;

  static double window(double a, double b, double p);
  static double easeOutCubic(double x);
  // Overshoots to about 1.045 near 0.65 and settles at 1 (overshoot constant 1.1).
  static double backOut(double x);

  int dayCount() const { return int(dailyNotes.size()); }
  int rows() const;
  long long totalNotes() const;
  double fill(double p) const { return window(fillStart, fillEnd, p); }
  double flame(double p) const { return window(fillEnd, flameEnd, p); }
  double confirm(double p) const { return window(flameEnd, confirmEnd, p); }
  int days(double p) const;
  long long notes(double p) const;
  double flameScale(double p) const;
  Cell cellAt(int i, double p) const;
  // Dot j of a day with n notes, at that day's fill.
  static double dotProgress(int j, int n, double dayFill);
  // Dot rows of a day with n notes: rows of three, the last holding the rest.
  static std::vector<int> dotRows(int n);

  std::string dayCounterText(double p) const;
  std::string accessibilityLabel() const;
};

} // namespace orv
