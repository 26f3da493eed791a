/*
 * Reads a seat's XKB keymap text over a Wayland connection. Blocking roundtrips drive it: the
 * registry yields the seat, the seat its capabilities and the keyboard its keymap, so the order of
 * the steps matters. The listeners write through their data pointers into locals of the read call,
 * which destroys its proxies before it returns. The result is empty without a seat, a keyboard or
 * a keymap that could be mapped.
 */
#include "platform/paste/WaylandSeatKeymap.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace orv {
namespace {

struct KeymapRead {
  bool hasKeyboard = false;
  std::optional<std::string> text;
};

void seatCapabilities(void* data, wl_seat*, uint32_t caps) {
  // A bit test: caps 3 (pointer 1, keyboard 2) gives true, caps 1 gives false.
  static_cast<KeymapRead*>(data)->hasKeyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener{seatCapabilities, seatName};

void keyboardKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  auto* got = static_cast<KeymapRead*>(data);
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      const char* text = static_cast<const char*>(map);
      // The size counts the closing NUL, which strnlen drops: 5 bytes holding "abcd" and a NUL
      // give 4 characters. Without a NUL the scan stops at size.
      got->text = std::string(text, strnlen(text, size));
      munmap(map, size);
    }
  }
  // The descriptor is the receiver's to close, whatever the format and even if mapping failed.
  close(fd);
}
void keyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void keyboardLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void keyboardKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void keyboardModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
void keyboardRepeat(void*, wl_keyboard*, int32_t, int32_t) {}
const wl_keyboard_listener kKeyboardListener{keyboardKeymap, keyboardEnter,     keyboardLeave,
                                             keyboardKey,    keyboardModifiers, keyboardRepeat};

struct KeymapGlobals {
  wl_seat* seat = nullptr;
};
void keymapGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                  uint32_t version) {
  auto* g = static_cast<KeymapGlobals*>(data);
  // The first seat announced wins. Binding at version 1 keeps later events, such as the repeat
  // info, from being sent.
  if (!g->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
    g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}
void keymapGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kKeymapRegistryListener{keymapGlobal, keymapGlobalRemove};

} // namespace

std::optional<std::string> WaylandSeatKeymap::read(wl_display* display) {
  // A seat of our own: its listener must not meet one the caller set on theirs.
  KeymapRead got;
  wl_registry* registry = wl_display_get_registry(display);
  KeymapGlobals globals;
  wl_registry_add_listener(registry, &kKeymapRegistryListener, &globals);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  if (!globals.seat)
    return std::nullopt;
  wl_seat_add_listener(globals.seat, &kSeatListener, &got);
  wl_display_roundtrip(display);
  // Asking a seat that never had a keyboard for one is a protocol error, which would end the
  // caller's connection too.
  if (got.hasKeyboard) {
    wl_keyboard* keyboard = wl_seat_get_keyboard(globals.seat);
    wl_keyboard_add_listener(keyboard, &kKeyboardListener, &got);
    wl_display_roundtrip(display);
    wl_keyboard_destroy(keyboard);
  }
  wl_seat_destroy(globals.seat);
  return got.text;
}

std::optional<std::string> WaylandSeatKeymap::read(const std::string& displayName) {
  wl_display* display = wl_display_connect(displayName.empty() ? nullptr : displayName.c_str());
  if (!display)
    return std::nullopt;
  auto text = read(display);
  wl_display_disconnect(display);
  return text;
}

} // namespace orv
