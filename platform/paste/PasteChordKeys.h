#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orv {

// The keys of the paste chord in the seat's keyboard map: Wayland and the RemoteDesktop portal
// take key codes, so V, Ctrl and Shift are looked up in the layout the user has, not assumed.
struct PasteChordKeys {
  std::string keymap; // the XKB keymap text as the compositor gave it; empty for the defaults
  // evdev key codes (an XKB key code less 8)
  std::uint32_t v = 47, control = 29, shift = 42;
  std::uint32_t controlMask = 1u << 2, shiftMask = 1u << 0;
  std::uint32_t insert = 110; // for Shift+Insert

  // The chord's keys in `keymap`: the first key whose first level in the first layout gives
  // the key's symbol; none when the map cannot be read or lacks one of them.
  static std::optional<PasteChordKeys> fromKeymap(const std::string& keymap);
  // The system's default layout (XKB_DEFAULT_LAYOUT and its kin, else "us"), for a seat that
  // has no keyboard yet to take a map from.
  static std::optional<PasteChordKeys> defaultLayout();
};

} // namespace orv
