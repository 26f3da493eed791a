/*
 * Turns two speeds into the stage's texts and bar share. The constructor raises both to at least
 * 1, and the divisions below rely on that.
 */
#include "app/onboarding/flow/SpeedRaceFigures.h"

#include "base/Log.h"

#include <atomic>
#include <cmath>

namespace orv {
namespace {

int positiveWpm(int wpm) {
  if (wpm >= 1)
    return wpm;
  static std::atomic<bool> logged{false};
  // exchange() returns the old value, so one caller alone logs, even with several threads.
  if (!logged.exchange(true))
    Log::line("Onboarding", "speed stage words a minute must be positive; using 1");
  return 1;
}

} // namespace

SpeedRaceFigures::SpeedRaceFigures(int spoken, int typed)
    : spokenWPM(positiveWpm(spoken)), typedWPM(positiveWpm(typed)) {}

std::string SpeedRaceFigures::headline() const {
  // Rounded to the nearest whole number: 162 / 40 = 4.05 gives "4x faster".
  return std::to_string(std::lround(double(spokenWPM) / typedWPM)) + "x faster";
}

std::string SpeedRaceFigures::spokenValue() const {
  return std::to_string(spokenWPM) + " wpm";
}

std::string SpeedRaceFigures::typedValue() const {
  return std::to_string(typedWPM) + " wpm";
}

double SpeedRaceFigures::typedFraction() const {
  // The cast avoids integer division, which would make 40 / 162 zero instead of about 0.247.
  return double(typedWPM) / spokenWPM;
}

std::string SpeedRaceFigures::caption() const {
  // Sixty words take 3600 / wpm seconds: 22 at 162 and 90 at 40.
  return "The same sixty words: " + std::to_string(std::lround(3600.0 / spokenWPM)) +
         " seconds spoken, " + std::to_string(std::lround(3600.0 / typedWPM)) + " seconds typed.";
}

} // namespace orv
