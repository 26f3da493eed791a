/*
 * Finds the key codes and modifier masks of the paste chords by compiling an XKB keymap and
 * searching it for their symbols. defaultLayout() turns the default map into text and passes it to
 * fromKeymap(), so both share one search and the result carries its text.
 */
#include "platform/paste/PasteChordKeys.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <memory>

namespace orv {
namespace {

struct ContextFree {
  void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapFree {
  void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};

// Scans upward, so the lowest matching code wins. XKB codes are 8 above evdev ones: a V at 55
// returns 47, and codes under 8 are passed over because the subtraction would wrap.
std::optional<std::uint32_t> keyFor(xkb_keymap* map, xkb_keysym_t wanted) {
  for (xkb_keycode_t code = xkb_keymap_min_keycode(map); code <= xkb_keymap_max_keycode(map);
       ++code) {
    const xkb_keysym_t* syms = nullptr;
    const int n = xkb_keymap_key_get_syms_by_level(map, code, 0, 0, &syms);
    for (int i = 0; i < n; ++i)
      if (syms[i] == wanted && code >= 8)
        return code - 8;
  }
  return std::nullopt;
}

} // namespace

std::optional<PasteChordKeys> PasteChordKeys::fromKeymap(const std::string& keymap) {
  std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  if (!context || keymap.empty())
    return std::nullopt;
  std::unique_ptr<xkb_keymap, KeymapFree> map(xkb_keymap_new_from_string(
      context.get(), keymap.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!map)
    return std::nullopt;
  const auto v = keyFor(map.get(), XKB_KEY_v);
  const auto control = keyFor(map.get(), XKB_KEY_Control_L);
  const auto shift = keyFor(map.get(), XKB_KEY_Shift_L);
  const xkb_mod_index_t ctrlIndex = xkb_keymap_mod_get_index(map.get(), XKB_MOD_NAME_CTRL);
  const xkb_mod_index_t shiftIndex = xkb_keymap_mod_get_index(map.get(), XKB_MOD_NAME_SHIFT);
  if (!v || !control || !shift || ctrlIndex == XKB_MOD_INVALID || shiftIndex == XKB_MOD_INVALID)
    return std::nullopt;
  // A modifier's index becomes a bit: Shift at 0 gives 1, Control at 2 gives 4.
  PasteChordKeys keys{keymap, *v, *control, *shift, 1u << ctrlIndex, 1u << shiftIndex};
  // Insert is optional: without it the default code 110 stays.
  keys.insert = keyFor(map.get(), XKB_KEY_Insert).value_or(keys.insert);
  return keys;
}

std::optional<PasteChordKeys> PasteChordKeys::defaultLayout() {
  std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
  if (!context)
    return std::nullopt;
  std::unique_ptr<xkb_keymap, KeymapFree> map(
      xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
  if (!map)
    return std::nullopt;
  char* text = xkb_keymap_get_as_string(map.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
  if (!text)
    return std::nullopt;
  const std::string keymap(text);
  // libxkbcommon returns a malloc'd string that the caller frees.
  free(text);
  return fromKeymap(keymap);
}

} // namespace orv
