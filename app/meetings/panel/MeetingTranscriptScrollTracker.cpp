/*
 * Turns a scroll bar position into a distance and applies two separate thresholds to the follow
 * flag.
 */
#include "app/meetings/panel/MeetingTranscriptScrollTracker.h"

#include <algorithm>

namespace orv {

// A value past the maximum counts as 0, which is within the return range.
double MeetingTranscriptScrollTracker::distanceFromBottom(double value, double maximum) {
  return std::max(0.0, maximum - value);
}

bool MeetingTranscriptScrollTracker::update(double distance) {
  if (distance > leaveDistance && following_) {
    following_ = false;
    return true;
  }
  if (distance <= returnDistance && !following_) {
    following_ = true;
    return true;
  }
  return false;
}

} // namespace orv
