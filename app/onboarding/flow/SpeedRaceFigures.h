#pragma once

#include <string>

namespace orv {

// The texts and the typing bar's share of the speed stage, from words a minute spoken and
// typed. A speed below 1 would divide by zero: it becomes 1 (logged once).
struct SpeedRaceFigures {
  SpeedRaceFigures(int spokenWPM, int typedWPM);

  int spokenWPM;
  int typedWPM;

  std::string headline() const; // "4x faster"
  std::string spokenValue() const;
  std::string typedValue() const;
  double typedFraction() const;
  std::string caption() const;

  static constexpr const char* headlineNote = "Speaking against typing";
  static constexpr const char* accessibilityLabel =
      "Speaking at 162 words a minute, against typing at 40. About four times the pace.";
};

} // namespace orv
