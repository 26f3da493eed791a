/*
 * Turns a scene time into the words, marks, fades and pointer position of the after-meeting scene.
 * The tables hold the script, and the functions look t up in them or hand it to the shared easing
 * helpers. countText and stepMark both rest on analysisStepsDone, so the counter and the ticks
 * change at the same moment. The fade times are literals here and have to be changed together with
 * the header's constants, such as 3.9 with analysingAt.
 */
#include "app/onboarding/scenes/OnbMtgAfterTimeline.h"

#include "app/onboarding/scenes/OnbMtgTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orv {
namespace {

// The eased 0 … 1 ramp over [from, from + length]; the length is taken as (from + length) −
// from, so that a ramp lands on the same times as the scene's fades.
double afterRamp(double t, double from, double length) {
  const double span = (from + length) - from;
  // A length lost in rounding becomes a step at the end of the ramp instead of a division by zero.
  if (!(span > 0))
    return t >= from + length ? 1 : 0;
  return onbSmooth((t - from) / span);
}

} // namespace

const std::array<const char*, 14> OnbMtgAfterTimeline::theirWords = {
    "So", "the",  "slab", "pour",    "moves", "to", "Thursday.",
    "We", "need", "the",  "revised", "quote", "by", "Friday."};
const std::array<const char*, 9> OnbMtgAfterTimeline::yourWords = {
    "I'll", "tell", "the", "plumber", "today.", "Thursday", "works", "for", "me."};
const std::array<OnbMtgAfterTimeline::AnalysisStep, 5> OnbMtgAfterTimeline::analysisSteps = {{
    {"Finishing the transcript", 4.4},
    {"Naming who spoke", 4.8},
    {"Grouping topics", 5.3},
    {"Pulling out actions", 5.7},
    {"Writing prompts for Claude", 6.1},
}};

const std::array<OnbKey, 5> OnbMtgAfterTimeline::cursorPath = {{
    {0.0, 380, 200},
    {0.2, 380, 200},
    {1.0, 262, 14},
    {3.0, 262, 14},
    {3.6, 366, 44},
}};

int OnbMtgAfterTimeline::analysisStepsDone(double t) {
  return int(std::count_if(analysisSteps.begin(), analysisSteps.end(),
                           [t](const AnalysisStep& step) { return step.doneAt <= t; }));
}

std::string OnbMtgAfterTimeline::typedWords(std::span<const char* const> words, double start,
                                            double t) {
  if (t < start || words.empty())
    return {};
  const double typed = std::trunc((t - start) / wordPace);
  // The + 1 shows the first word at `start` itself: with start 0.9 and t 1.2, 0.3 / 0.13 truncates
  // to 2, so three words show. Comparing as doubles caps a huge t before the cast.
  const size_t count = typed + 1 >= double(words.size()) ? words.size() : size_t(typed) + 1;
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i)
      text += ' ';
    text += words[i];
  }
  return text;
}

std::string OnbMtgAfterTimeline::timerText(double t) {
  // 724 s is 12:04, so t = 19 gives 743 s and reads 12:23.
  const long long total = std::max(0LL, (long long)std::trunc(t) + 724);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", total / 60, total % 60);
  return text;
}

std::string OnbMtgAfterTimeline::countText(double t) {
  // Four steps are done at 5.7 s, which already reads "5 of 5"; min keeps it there once the fifth
  // is done at 6.1 s.
  return std::to_string(std::min(analysisStepsDone(t) + 1, 5)) + " of 5";
}

OnbMtgAfterTimeline::IslandWings OnbMtgAfterTimeline::islandWings(double t) {
  if (t < analysingAt)
    return IslandWings::recording;
  return t < doneAt ? IslandWings::analysing : IslandWings::done;
}

OnbMtgAfterTimeline::StepMark OnbMtgAfterTimeline::stepMark(int index, double t) {
  const int done = analysisStepsDone(t);
  // The count doubles as the index of the step under way because doneAt rises through the table:
  // at t = 5 two are done, so index 2 is current.
  if (index < done)
    return StepMark::done;
  return index == done ? StepMark::current : StepMark::waiting;
}

double OnbMtgAfterTimeline::recordingCardVisibility(double t) {
  return fadeWindow(t, 0.6, 3.9, 0.35).visibility;
}

double OnbMtgAfterTimeline::analysisCardVisibility(double t) {
  // Comes in 0.15 s after the recording card starts to go, so the two cross over until 4.25 s.
  return fadeWindow(t, 4.05, 6.4, 0.35).visibility;
}

ScreenPoint OnbMtgAfterTimeline::cursorPoint(double t) {
  return keyframePoint(cursorPath, t);
}

double OnbMtgAfterTimeline::cursorOpacity(double t) {
  return fadeWindow(t, 0.2, 3.9, 0.25).visibility;
}

double OnbMtgAfterTimeline::noteShown(double t) {
  return afterRamp(t, 6.6, 0.5) * (1 - afterRamp(t, 18.3, 0.4));
}

std::string OnbMtgAfterTimeline::appName(double t) {
  // The name switches at once as the note starts to ease in, and back halfway through its fade
  // out.
  return t >= 6.6 && t < 18.5 ? "Orvindle" : "Google Chrome";
}

} // namespace orv
