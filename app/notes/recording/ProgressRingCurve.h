#pragma once

namespace orv {

// The transcription ring's progress as a closed function of the time since it appeared: an
// ease-out to 0.85 at 2 s, then 0.02 a second up to 0.92, where it waits for the transcript.
// Once the transcript is in, it runs to 1 with a 0.25 s ease-out from wherever it was.
struct ProgressRingCurve {
  static constexpr double holdAt = 0.92;
  static constexpr double completionSeconds = 0.25;

  static double progress(double elapsedSeconds);
  // The value `sinceComplete` seconds into the run from `from` to 1.
  static double completing(double from, double sinceComplete);
  // The whole percent shown for a progress (truncated).
  static int percent(double progress);
};

} // namespace orv
