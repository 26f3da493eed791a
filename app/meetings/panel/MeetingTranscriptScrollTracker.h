#pragma once

namespace orv {

// Decides from the transcript list's scroll position whether it keeps following new text:
// more than 40 from the bottom turns following off, 10 or less turns it on, and the band in
// between (or a value that is not a number) changes nothing. It never scrolls by itself.
class MeetingTranscriptScrollTracker {
public:
  static constexpr double leaveDistance = 40;
  static constexpr double returnDistance = 10;

  // The distance of a vertical scroll bar from its end: (maximum − value), never negative.
  static double distanceFromBottom(double value, double maximum);

  bool isAutoFollowing() const { return following_; }
  void setAutoFollowing(bool following) { following_ = following; }
  // Applies the rule to one distance; true when the flag changed.
  bool update(double distanceFromBottom);

private:
  bool following_ = true;
};

} // namespace orv
