#include "app/meetings/capture/MeetingTrackClock.h"

#include <cmath>

namespace orv {

int64_t MeetingTrackClock::gapFrames(std::optional<double> bufferSeconds, double nowSeconds) const {
  if (!bufferSeconds || !std::isfinite(*bufferSeconds))
    return 0;
  double at = *bufferSeconds;
  // A stamp far from now is not trusted: it would insert minutes of silence by mistake.
  if (!(std::fabs(at - nowSeconds) <= 5.0) || at <= startSeconds)
    return 0;
  int64_t expected = frameAt(at - startSeconds);
  int64_t gap = expected - framesWritten;
  if (!(double(gap) > 0.25 * sampleRate))
    return 0;
  auto cap = int64_t(600.0 * sampleRate);
  return gap < cap ? gap : cap;
}

int64_t MeetingTrackClock::frameAt(double t) const {
  return leadFrames + int64_t(std::llround(t * sampleRate));
}

} // namespace orv
