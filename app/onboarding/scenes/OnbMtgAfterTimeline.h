#pragma once

#include "app/onboarding/scenes/OnbKey.h"
#include "platform/screens/ScreenPoint.h"

#include <array>
#include <span>
#include <string>

namespace orv {

// The after-meeting scene's story as plain functions of the scene time t (seconds, 0 up to the
// 19-s loop): a recorded call whose transcript types itself under the notch, the stop press,
// five analysis steps ticking off, then the finished note. Nothing here keeps state; the same t
// always gives the same values.
struct OnbMtgAfterTimeline {
  struct AnalysisStep {
    const char* name;
    double doneAt; // seconds
  };
  // Which pair of things the notch island's wings show.
  enum class IslandWings { recording, analysing, done };
  // The mark beside an analysis step: ticked, the spinner of the step under way, or an empty
  // ring for one still waiting.
  enum class StepMark { done, current, waiting };

  static constexpr double loop = 19;
  static constexpr double staticT = 15;
  static constexpr double theirStart = 0.9;
  static constexpr double yourStart = 2.4;
  static constexpr double wordPace = 0.13;
  // The island shows the analysis from here, and the check with "Done" from `doneAt`.
  static constexpr double analysingAt = 3.9;
  static constexpr double doneAt = 6.2;
  static constexpr double islandOffAt = 6.6;
  static constexpr double transcriptHeight = 40;
  static constexpr const char* listening = "Listening\u2026";

  static const std::array<const char*, 14> theirWords;
  static const std::array<const char*, 9> yourWords;
  static const std::array<AnalysisStep, 5> analysisSteps;
  // The pointer rests low on the right, glides up to the notch, waits while the transcript
  // types, then moves onto "Stop meeting" (layer design points).
  static const std::array<OnbKey, 5> cursorPath;

  // How many of the five steps are done at t (0 to 5).
  static int analysisStepsDone(double t);
  // Empty before `start`; then one more word every 0.13 s, the first at `start`.
  static std::string typedWords(std::span<const char* const> words, double start, double t);
  static std::string theirText(double t) { return typedWords(theirWords, theirStart, t); }
  static std::string yourText(double t) { return typedWords(yourWords, yourStart, t); }
  // The running call time: 12:04 at 0 s, one more second per whole second of t.
  static std::string timerText(double t);
  // "1 of 5" up to "5 of 5": the step being worked on, capped at the last.
  static std::string countText(double t);
  static IslandWings islandWings(double t);
  static StepMark stepMark(int index, double t);
  // The recording card hangs from 0.6 s until 3.9 s, the analysis card from 4.05 s until 6.4 s.
  static double recordingCardVisibility(double t);
  static double analysisCardVisibility(double t);
  static ScreenPoint cursorPoint(double t);
  static double cursorOpacity(double t);
  static bool islandOn(double t) { return t < islandOffAt; }
  static bool stopPressed(double t) { return t >= 3.65 && t < 4.1; }
  // The note window's presence, 0 to 1: eases in over 6.6–7.1 s and out over 18.3–18.7 s.
  static double noteShown(double t);
  // How far below the top the note window sits: it rises 10 as it comes and sinks as it goes.
  static double noteOffset(double t) { return 42 + 10 * (1 - noteShown(t)); }
  static double callOpacity(double t) { return 1 - noteShown(t); }
  // The note's first prompt reads "Copied" strictly after 12 s.
  static bool copied(double t) { return t > 12; }
  // The front application of the mock menu bar.
  static std::string appName(double t);
};

} // namespace orv
