#include "platform/paste/VirtualKeyboardPasteKeys.h"

#include "base/Log.h"
#include "platform/paste/PasteChordKeys.h"
#include "platform/paste/WaylandSeatKeymap.h"

#include "virtual-keyboard-unstable-v1-client.h"
#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace orv {

// The compositor's globals the keyboard is made from.
struct VirtualKeyboardGlobals {
  wl_seat* seat = nullptr;
  zwp_virtual_keyboard_manager_v1* manager = nullptr;
};

namespace {

constexpr uint32_t kPressed = WL_KEYBOARD_KEY_STATE_PRESSED;
constexpr uint32_t kReleased = WL_KEYBOARD_KEY_STATE_RELEASED;
// How long the compositor is given to take the new keyboard's map to the focused client.
constexpr std::chrono::milliseconds kKeymapSettle{60};

void keyboardGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                    uint32_t) {
  auto* g = static_cast<VirtualKeyboardGlobals*>(data);
  if (!g->seat && std::strcmp(interface, wl_seat_interface.name) == 0)
    g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    g->manager = static_cast<zwp_virtual_keyboard_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}
void keyboardGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener kKeyboardRegistryListener{keyboardGlobal, keyboardGlobalRemove};

// A file the compositor can map, holding the keymap with its closing NUL.
int keymapFile(const std::string& keymap) {
  const int fd = memfd_create("orvindle-keymap", MFD_CLOEXEC);
  if (fd < 0)
    return -1;
  const size_t size = keymap.size() + 1;
  if (write(fd, keymap.c_str(), size) != ssize_t(size)) {
    close(fd);
    return -1;
  }
  return fd;
}

uint32_t milliseconds() {
  using namespace std::chrono;
  return uint32_t(
      duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

struct VirtualKeyboardPasteKeys::Keyboard {
  wl_display* display = nullptr;
  VirtualKeyboardGlobals globals;
  zwp_virtual_keyboard_v1* keyboard = nullptr;
  PasteChordKeys keys;

  ~Keyboard() {
    if (keyboard)
      zwp_virtual_keyboard_v1_destroy(keyboard);
    if (globals.manager)
      zwp_virtual_keyboard_manager_v1_destroy(globals.manager);
    if (globals.seat)
      wl_seat_destroy(globals.seat);
    if (display)
      wl_display_disconnect(display);
  }
  void key(uint32_t code, uint32_t state) {
    zwp_virtual_keyboard_v1_key(keyboard, milliseconds(), code, state);
  }
  void modifiers(uint32_t depressed) {
    zwp_virtual_keyboard_v1_modifiers(keyboard, depressed, 0, 0, 0);
  }
  // Sent and taken by the compositor; false when the connection failed.
  bool sync() { return wl_display_roundtrip(display) >= 0 && wl_display_get_error(display) == 0; }
};

VirtualKeyboardPasteKeys::VirtualKeyboardPasteKeys(std::string displayName)
    : displayName_(std::move(displayName)) {}

VirtualKeyboardPasteKeys::~VirtualKeyboardPasteKeys() = default;

bool VirtualKeyboardPasteKeys::open() {
  if (keyboard_)
    return true;
  if (unavailable_)
    return false;
  auto k = std::make_unique<Keyboard>();
  k->display = wl_display_connect(displayName_.empty() ? nullptr : displayName_.c_str());
  if (!k->display)
    return false; // no compositor now; perhaps later
  wl_registry* registry = wl_display_get_registry(k->display);
  wl_registry_add_listener(registry, &kKeyboardRegistryListener, &k->globals);
  wl_display_roundtrip(k->display);
  wl_registry_destroy(registry);
  if (!k->globals.seat || !k->globals.manager) {
    Log::line("AutoPaste", "This compositor offers no virtual keyboard");
    unavailable_ = true;
    return false;
  }
  if (auto keymap = WaylandSeatKeymap::read(k->display))
    if (auto keys = PasteChordKeys::fromKeymap(*keymap))
      k->keys = *keys;
  if (k->keys.keymap.empty())
    if (auto keys = PasteChordKeys::defaultLayout())
      k->keys = *keys; // a seat without a keyboard of its own yet
  if (k->keys.keymap.empty()) {
    Log::line("AutoPaste", "No keymap for the virtual keyboard");
    return false;
  }
  k->keyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(k->globals.manager, k->globals.seat);
  const int fd = keymapFile(k->keys.keymap);
  if (fd < 0)
    return false;
  zwp_virtual_keyboard_v1_keymap(k->keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                 uint32_t(k->keys.keymap.size() + 1));
  close(fd);
  // The first key is the one that gets lost: a lone Shift, which types nothing if it arrives.
  k->key(k->keys.shift, kPressed);
  k->key(k->keys.shift, kReleased);
  if (!k->sync()) {
    Log::line("AutoPaste", "The compositor refused the virtual keyboard");
    unavailable_ = true;
    return false;
  }
  std::this_thread::sleep_for(kKeymapSettle);
  if (!k->sync())
    return false;
  keyboard_ = std::move(k);
  return true;
}

void VirtualKeyboardPasteKeys::prepare() {
  std::lock_guard lock(mutex_);
  open();
}

bool VirtualKeyboardPasteKeys::isAvailable() {
  std::lock_guard lock(mutex_);
  return open();
}

bool VirtualKeyboardPasteKeys::postPaste(bool terminal) {
  std::lock_guard lock(mutex_);
  if (!open())
    return false;
  Keyboard& k = *keyboard_;
  const uint32_t mods = k.keys.controlMask | (terminal ? k.keys.shiftMask : 0);
  // Another keyboard may have been the seat's since (the user's, another program's): the key
  // that switches the seat back is the one that gets lost, so it is a lone Shift again.
  k.key(k.keys.shift, kPressed);
  k.key(k.keys.shift, kReleased);
  if (!k.sync()) {
    keyboard_.reset();
    return false;
  }
  k.key(k.keys.control, kPressed);
  if (terminal)
    k.key(k.keys.shift, kPressed);
  k.modifiers(mods);
  k.key(k.keys.v, kPressed);
  k.key(k.keys.v, kReleased);
  if (terminal)
    k.key(k.keys.shift, kReleased);
  k.key(k.keys.control, kReleased);
  k.modifiers(0);
  if (k.sync())
    return true;
  keyboard_.reset(); // the connection is gone: a new one at the next paste
  return false;
}

} // namespace orv
