/*
 * Derives the stage's figures from its members and, where they move, from progress p. No state is
 * kept between calls, so p may jump or run backwards. window() maps a slice of progress to 0 to 1;
 * the counters and the cells share the span from fillStart to fillEnd, which keeps them in step.
 */
#include "app/onboarding/flow/StreakStage.h"

#include "base/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace orv {
namespace {

double streakFinite(double p) {
  // Infinity becomes 0 as well, so it reads as the beginning and not as the end.
  return std::isfinite(p) ? p : 0;
}

} // namespace

StreakStage StreakStage::made() const {
  StreakStage stage = *this;
  if (stage.columns < 1) {
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true))
      Log::line("Onboarding", "streak stage columns must be positive; using 1");
    stage.columns = 1;
  }
  return stage;
}

double StreakStage::window(double a, double b, double p) {
  p = streakFinite(p);
  if (a < b)
    return std::clamp((p - a) / (b - a), 0.0, 1.0);
  // An empty or reversed slice acts as a step at b, which avoids dividing by zero.
  return p >= b ? 1 : 0;
}

double StreakStage::easeOutCubic(double x) {
  const double u = 1 - x;
  return 1 - u * u * u;
}

double StreakStage::backOut(double x) {
  const double u = x - 1;
  return 1 + 2.1 * u * u * u + 1.1 * u * u;
}

int StreakStage::rows() const {
  // Rounds up: 15 days in 7 columns take 3 rows. The column floor is repeated here for a stage
  // that didn't go through made().
  const int c = std::max(columns, 1);
  return (dayCount() + c - 1) / c;
}

long long StreakStage::totalNotes() const {
  long long sum = 0;
  for (int n : dailyNotes)
    sum += n;
  return sum;
}

int StreakStage::days(double p) const {
  const int n = dayCount();
  return std::min(n, int(std::floor(n * fill(p))));
}

long long StreakStage::notes(double p) const {
  const int n = dayCount();
  // x counts days with a fraction. At p = 0.45 it is about 7.9: seven whole days hold 24 notes,
  // and 0.9 of the eighth day's 2 adds 1, making 25.
  const double x = n * fill(p);
  const int k = int(std::floor(x));
  long long value = 0;
  for (int i = 0; i < std::min(k, n); ++i)
    value += dailyNotes[size_t(i)];
  // At full fill k equals n and there is no partial day left to read.
  if (k < n)
    value += (long long)std::floor((x - k) * dailyNotes[size_t(k)]);
  return value;
}

double StreakStage::flameScale(double p) const {
  const double g = backOut(flame(p));
  // The last term is 0 at both ends of the pop, adds up to 0.06 at g = 0.5 and dips below 0 while
  // g overshoots 1.
  return 0.72 + 0.28 * fill(p) + 0.24 * g * (1 - g);
}

StreakStage::Cell StreakStage::cellAt(int i, double p) const {
  // Keeps the division below valid when there are no days.
  const int n = std::max(dayCount(), 1);
  const double s = (fillEnd - fillStart) / n;
  Cell c;
  // Each cell starts to appear 0.006 of progress after the one before.
  c.draw = easeOutCubic(window(0.006 * i, drawEnd + 0.006 * i, p));
  c.dayFill = easeOutCubic(window(fillStart + i * s, fillStart + (i + 1) * s, p));
  // 4d(1 - d) peaks at 1 when the day is half filled, so the cell swells by 6 % and returns.
  c.scale = (1 + 4 * 0.06 * c.dayFill * (1 - c.dayFill)) * (0.9 + 0.1 * c.draw);
  c.opacity = c.draw;
  return c;
}

double StreakStage::dotProgress(int j, int n, double dayFill) {
  if (n <= 0)
    return 0;
  // Dot j fills between j / n and (j + 1) / n. With 4 notes at 0.375, dot 0 is full, dot 1 half
  // and the rest empty.
  return std::clamp((dayFill - double(j) / n) * n, 0.0, 1.0);
}

std::vector<int> StreakStage::dotRows(int n) {
  std::vector<int> rows;
  // Five notes give rows of 3 and 2; zero or fewer give none.
  for (int left = std::max(n, 0); left > 0; left -= 3)
    rows.push_back(std::min(left, 3));
  return rows;
}

std::string StreakStage::dayCounterText(double p) const {
  const int n = days(p);
  return std::to_string(n) + (n == 1 ? " day" : " days");
}

std::string StreakStage::accessibilityLabel() const {
  return "A fourteen day streak with no days missed, and " + std::to_string(totalNotes()) +
         " notes captured across them.";
}

} // namespace orv
