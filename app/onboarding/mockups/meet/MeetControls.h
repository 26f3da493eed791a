#pragma once

#include <array>
#include <string_view>

namespace orv {

// The control bar's table: the centre group's seven controls left to right, and the side
// group's symbols. Only the microphone's symbol depends on anything.
struct MeetControls {
  enum class Kind { pill, solo, leave };
  struct Control {
    Kind kind = Kind::solo;
    std::string_view small;  // a pill's narrow left symbol
    std::string_view symbol; // a pill's wide right symbol, a solo's or the leave button's symbol
    double width = 0;
    bool rotate = false;
    bool vertical = false;
    bool operator==(const Control&) const = default;
  };

  static constexpr double height = 48;
  static constexpr double pillWidth = 84;
  static constexpr double leaveWidth = 72;
  static constexpr double centreSpacing = 8;

  static std::array<Control, 7> centre(bool micLive);
  // The centre group's size with its insets (8 above and below, 10 left and right).
  static double centreGroupWidth();
  static double centreGroupHeight() { return height + 16; }
  // A solo's turn in degrees, clockwise positive: `vertical` wins over `rotate`.
  static double soloTurn(bool rotate, bool vertical);
};

inline constexpr std::array<std::string_view, 3> meetSideSymbols{"message", "square.grid.3x3.fill",
                                                                 "lock"};

} // namespace orv
