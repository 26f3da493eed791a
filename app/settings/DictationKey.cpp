/*
 * Offers the keys that may start dictation and settles which one is in use. The stored choice is
 * read afresh on each call, while the two key tables are built once, on first use, and then
 * shared. isChoosable starts from the candidates, so a key added to that list is accepted as a
 * pressed key too.
 */
#include "app/settings/DictationKey.h"

#include "base/SettingsStore.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/hotkeys/X11KeyboardKeys.h"

#include <algorithm>
#include <set>

namespace orv {

const std::vector<DictationKey>& DictationKey::candidates() {
  static const std::vector<DictationKey> keys = [] {
    std::vector<std::string> keySyms = {
        "XF86Fn",  "Control_R", "Control_L", "Alt_R", "ISO_Level3_Shift", "Alt_L", "Super_R",
        "Super_L", "Shift_R",   "Shift_L",   "Menu",  "Scroll_Lock",      "Pause"};
    for (int f = 13; f <= 24; ++f)
      keySyms.push_back("F" + std::to_string(f));
    std::vector<DictationKey> k;
    for (const std::string& keySym : keySyms)
      k.push_back({keySym, HotkeyNames::displayName(keySym)});
    return k;
  }();
  return keys;
}

std::string DictationKey::chosen(const SettingsStore& settings) {
  return settings.string(setting).value_or("");
}

std::string DictationKey::effective(const SettingsStore& settings,
                                    const std::function<bool(const std::string&)>& onKeyboard) {
  const std::string choice = chosen(settings);
  if (!choice.empty() && onKeyboard(choice))
    return choice;
  // Fn is tried only when nothing was chosen: with "Pause" stored and no such key on the keyboard,
  // the result is Control_R even where XF86Fn exists.
  if (choice.empty() && onKeyboard("XF86Fn"))
    return "XF86Fn";
  return "Control_R";
}

bool DictationKey::isChoosable(const std::string& keySym) {
  static const std::set<std::string> keys = [] {
    std::set<std::string> s;
    for (const DictationKey& key : candidates())
      s.insert(key.keySym);
    for (const char* more :
         {"Meta_L", "Meta_R", "Hyper_L", "Hyper_R", "ISO_Level5_Shift", "Mode_switch", "Multi_key"})
      s.insert(more);
    return s;
  }();
  // The table stops at F24, but F25 still passes by its digits below; F12 fails as 12.
  if (keys.count(keySym))
    return true;
  // F13 and up exist on some keyboards and type nothing.
  if (keySym.size() >= 3 && keySym[0] == 'F' &&
      std::all_of(keySym.begin() + 1, keySym.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::stoi(keySym.substr(1)) >= 13;
  return false;
}

} // namespace orv
