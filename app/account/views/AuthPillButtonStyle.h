#pragma once

namespace orv {

// The pressed look of the account screens' dark buttons: the whole label at 75 % opacity while
// pressed; nothing else.
struct AuthPillButtonStyle {
  static constexpr double pressedOpacity = 0.75;
  static double opacity(bool pressed) { return pressed ? pressedOpacity : 1.0; }
};

} // namespace orv
