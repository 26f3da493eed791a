#pragma once

#include "app/settings/DictationKey.h"
#include "base/Executor.h"
#include "base/SettingsStore.h"
#include "platform/hotkeys/DesktopKeysGuide.h"
#include "platform/workspace/DesktopSession.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class Accessibility;
class Workspace;

// The Keyboard page's five switches and the paste permission it watches. The switches start
// from the store (absent keys: the hot key off, the others on) and write through to it only on
// a user change; the dictation sounds switch alone follows the store live. Main thread only.
class HotkeySettings {
public:
  struct Environment {
    SettingsStore& settings;
    Accessibility& accessibility;
    Workspace& workspace;
    Executor& main;
    // Of the keysym names given, those the keyboard has; none: the X keyboard map's answer.
    std::function<std::vector<std::string>(const std::vector<std::string>&)> keysOnKeyboard = {};
  };
  // The system keyboard settings, opened half a second after the hot key is turned on.
  static constexpr const char* keyboardSettingsAddress =
      "x-apple.systempreferences:com.apple.Keyboard-Settings.extension";

  // Where the keys come from in a Wayland session, and what the windows are without XWayland;
  // empty in an X11 session.
  static std::string sessionNotice(const DesktopSession& session);

  // `onChange` runs after any shown value changed (a switch, the permission, the store).
  HotkeySettings(Environment environment, std::function<void()> onChange);
  ~HotkeySettings();
  HotkeySettings(const HotkeySettings&) = delete;
  HotkeySettings& operator=(const HotkeySettings&) = delete;

  const SettingsStore& settings() const { return env_.settings; }
  bool hotkeyEnabled() const { return hotkeyEnabled_; }
  bool dictationSoundsEnabled() const;
  bool autoPasteEnabled() const { return autoPasteEnabled_; }
  bool autoCopyEnabled() const { return autoCopyEnabled_; }
  bool instantModeEnabled() const { return instantModeEnabled_; }
  bool hasAccessibility() const { return hasAccessibility_; }
  // The Accessibility notice: paste on while the process is not trusted, or (Wayland) while the
  // desktop's question about the paste keys stands refused.
  bool showsAccessibilityNotice() const {
    return autoPasteEnabled_ && (!hasAccessibility_ || pasteRefused_);
  }
  // Its words and its button for this desktop (PasteTrust).
  std::string noticeText() const;
  std::optional<std::string> noticeButton() const;

  // The user's changes of the switches.
  void setHotkeyEnabled(bool on);
  void setDictationSoundsEnabled(bool on);
  void setAutoPasteEnabled(bool on);
  void setAutoCopyEnabled(bool on);
  void setInstantModeEnabled(bool on);
  // The dictation key: the keys offered (the keyboard's, and a stored choice it lacks), the
  // key in use, and the user's choice, which the key monitor picks up at once.
  const std::vector<DictationKey>& keyChoices() const { return keyChoices_; }
  std::string dictationKey() const;
  void setDictationKey(const std::string& keySym);
  // Which way the keys work on this desktop and what the user does there.
  DesktopKeysGuide keysGuide() const;
  // "Change shortcuts": the desktop's own place for Orvindle's shortcuts.
  void changeShortcuts();
  // Asks the desktop again what it bound (the page shown).
  void refreshDesktopKeys();
  // Reads the trust again without asking (the page shown, the application active again).
  void refreshAccessibility();
  // "Open Settings" of the notice.
  void requestAccessibility();

private:
  void changed();

  Environment env_;
  std::function<void()> onChange_;
  bool hotkeyEnabled_;
  bool autoPasteEnabled_;
  bool autoCopyEnabled_;
  bool instantModeEnabled_;
  bool hasAccessibility_ = false;
  bool pasteRefused_ = false;
  std::vector<std::string> keysOnKeyboard_;
  std::vector<DictationKey> keyChoices_;
  int storeObserver_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace orv
