#pragma once

#include <optional>
#include <string>

struct wl_display;

namespace orv {

// The keyboard map the compositor gives the seat's keyboard (its XKB text), read with a
// seat and keyboard of our own that are released at once.
struct WaylandSeatKeymap {
  static std::optional<std::string> read(wl_display* display);
  // Over a connection of its own to `displayName` (empty: $WAYLAND_DISPLAY).
  static std::optional<std::string> read(const std::string& displayName);
};

} // namespace orv
