/*
 * Lets the next stall be answered at once, with the shortest backoff again.
 */
#include "app/meetings/capture/MeetingCaptureStallWatch.h"

namespace orv {

void MeetingCaptureStallWatch::noteBuffer(double uptime) {
  lastBuffer = uptime;
  nextRestartAllowed = uptime;
  backoff = firstBackoff;
}

} // namespace orv
