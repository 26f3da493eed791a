#pragma once

#include <cstdint>

namespace orv {

// Modifier flag bits and key codes the hot-key gestures speak. The X11 adapter maps physical
// keys onto them, so the configured Fn key raises only `fn`.
namespace ModifierFlag {
inline constexpr uint64_t capsLock = 0x10000;
inline constexpr uint64_t shift = 0x20000;
inline constexpr uint64_t control = 0x40000;
inline constexpr uint64_t option = 0x80000;
inline constexpr uint64_t command = 0x100000;
inline constexpr uint64_t fn = 0x800000;
inline constexpr uint64_t others = shift | control | option | command; // 0x1E0000
} // namespace ModifierFlag

namespace KeyCode {
inline constexpr uint16_t space = 49;
inline constexpr uint16_t m = 46;
// The undo keys, reported only while an undo is on offer.
inline constexpr uint16_t z = 6;
inline constexpr uint16_t t = 17;
inline constexpr uint16_t escape = 53;
} // namespace KeyCode

// The plain values a handler takes from an event.
struct KeyEvent {
  uint64_t flags = 0;
  uint16_t keyCode = 0;
  bool isRepeat = false;
};

} // namespace orv
