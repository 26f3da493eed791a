#pragma once

#include <string>

namespace orv {

class SettingsStore;

// The names of the keys the global hot keys listen to, as keycaps, hints and tooltips show them.
// The Fn key is the setting "hotkeyFnKey" (a keysym name); when it is unset, the key the running
// monitor chose (the keyboard's Fn where X reports one, else Right Ctrl). Command in the global
// chords is Super; inside windows, shortcuts such as paste use Ctrl. Read each time a text is
// drawn, so a changed setting shows at once.
class HotkeyNames {
public:
  explicit HotkeyNames(const SettingsStore& settings);
  // Over the application's own settings.
  static HotkeyNames current();

  // "Fn", "Right Ctrl", ...; where the desktop's shortcuts give the keys, the dictation
  // shortcut it bound ("Ctrl+Alt+D").
  std::string fn() const;
  std::string command() const { return "Super"; }
  std::string option() const { return "Alt"; }
  std::string control() const { return "Ctrl"; }
  std::string shift() const { return "Shift"; }
  std::string paste() const { return "Ctrl+V"; }
  // The chord that writes for the application in front: "Super+Fn"; the style shortcut where
  // the desktop's shortcuts give the keys.
  std::string commandFn() const;
  // The chord that stops a take for review: "Alt+Fn", or the review shortcut.
  std::string optionFn() const;
  // Where the desktop's shortcuts give the keys, each chord is a shortcut of its own.
  bool keysAreDesktopShortcuts() const;
  // Whether the Fn key is the keyboard's own Fn key (drawn with its globe).
  bool fnIsFnKey() const;
  // The keysym that acts as Fn.
  std::string fnKeySym() const;

  // A keysym's name as the user reads it on the key: "Control_R" is "Right Ctrl".
  static std::string displayName(const std::string& keySym);

  // The running monitor's choice: the setting it started with and the keysym it uses (which
  // differs when the configured key is not on the keyboard). Empty `keySym`: none is running.
  static void setMonitorFnKey(const std::string& setting, const std::string& keySym);

private:
  const SettingsStore& settings_;
};

} // namespace orv
