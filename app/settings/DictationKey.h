#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orv {

class SettingsStore;

// A key that can start dictation: its X keysym name and what the user reads. The choice is the
// setting "hotkeyFnKey"; absent or empty, the key monitor takes the keyboard's Fn key where X
// reports one, else Right Ctrl.
struct DictationKey {
  std::string keySym;
  std::string name;
  bool operator==(const DictationKey&) const = default;

  static constexpr const char* setting = "hotkeyFnKey";

  // The keys offered in the chooser, where the keyboard has them.
  static const std::vector<DictationKey>& candidates();
  // The stored choice; empty: none made.
  static std::string chosen(const SettingsStore& settings);
  // The key in use: the choice where the keyboard has it, else Fn where it has one, else Right
  // Ctrl (the key monitor's own rule).
  static std::string effective(const SettingsStore& settings,
                               const std::function<bool(const std::string&)>& onKeyboard);
  // Whether a pressed key may start dictation: modifiers, Fn, Menu and keys that type nothing;
  // never a key that types text, Escape, Caps Lock or a navigation key.
  static bool isChoosable(const std::string& keySym);
};

} // namespace orv
