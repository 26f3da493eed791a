#pragma once

namespace orv {

// One short card that drops out of the notch: the daily streak greeting, the offer to undo a
// rewritten take and teach the voice instead, or the teach card itself.
struct NotchMoment {
  enum class Kind { streak, teach, notYou };
  struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
  };
  Kind kind = Kind::streak;
  int days = 0; // streak only

  static NotchMoment streak(int days) { return {Kind::streak, days}; }
  static NotchMoment teach() { return {Kind::teach, 0}; }
  static NotchMoment notYou() { return {Kind::notYou, 0}; }
  bool is(Kind k) const { return kind == k; }
  // The open card's size under a notch of the given size.
  Size cardSize(Size notch) const;
  bool operator==(const NotchMoment&) const = default;
};

} // namespace orv
