#pragma once

#include "app/dictation/panel/TakeAlerts.h"
#include "app/dictation/panel/TakeNudges.h"
#include "base/Executor.h"
#include "base/SettingsStore.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/paste/PasteKeys.h"
#include "platform/paste/Pasteboard.h"
#include "platform/paste/X11FocusPaste.h"
#include "platform/workspace/Workspace.h"

#include <functional>
#include <memory>
#include <optional>

namespace orv {

// Puts a delivered take into the focused field: the text is already on the pasteboard, the
// service types the paste chord (Ctrl+Shift+V into a terminal, else Ctrl+V). Without
// accessibility it explains once per run how to turn it on. Where the desktop asks the user
// before keys may be pressed (GNOME), the first take says what it is for before the desktop's
// question; a refusal leaves every take on the clipboard until Settings > Keyboard asks again.
// Main thread only.
class AutoPasteService {
public:
  struct Environment {
    SettingsStore& settings;
    Accessibility& accessibility;
    PasteKeys& keys;
    Workspace& workspace;
    TakeNudges& nudges;
    TakeAlerts& alerts;
    Executor& main;
    Executor& background; // where the focused element is looked up
    // A Wayland session's clipboard: there, trusted means that clipboard and a way to press the
    // chord. None (X11): the desktop's accessibility with XTest.
    Pasteboard* waylandPasteboard = nullptr;
    // The X11 window with the focus (X11, XWayland) and X11's PRIMARY selection, for an xterm,
    // which takes neither CLIPBOARD nor the usual chords; none: no X11 display.
    X11FocusPaste* x11Focus = nullptr;
    Pasteboard* primary = nullptr;
    // How long until the keys of the shortcut that ended the take are up, where the desktop
    // reports its presses only (the chord pressed while they are held would not be the paste);
    // none: the keys are known to be up.
    std::function<Duration()> untilShortcutKeysUp;
    // Where the desktop names no front application (a GNOME window that does not speak AT-SPI,
    // such as foot or kitty), the text also goes onto the primary selection (`primary`) and
    // Shift+Insert is pressed: terminals paste that selection, other toolkits the clipboard,
    // where Ctrl+V would give a terminal ^V. Only where `primary` reaches native windows.
    bool shiftInsertWhereUnknown = false;
    // Whether a press of the shortcut stamped by `untilNs` (monotonic) was heard only at or
    // after `fromNs`: a chord pressed in between may have gone with the shortcut's held keys
    // (Ctrl+Alt+V pastes nothing). None: presses are heard as they happen.
    std::function<bool(int64_t fromNs, int64_t untilNs)> shortcutHeardLate;
  };

  explicit AutoPasteService(Environment environment) : env_(std::move(environment)) {}
  AutoPasteService(const AutoPasteService&) = delete;
  AutoPasteService& operator=(const AutoPasteService&) = delete;

  // `done` hears on the main thread whether the chord was pressed: at once, or once the
  // desktop has answered its question. `text` is what the clipboard holds, for a window that
  // pastes another selection. `keysGo` runs just before the chord's first key is sent (a read
  // of the clipboard after it is the paste's).
  void paste(std::function<void(bool pasted)> done = {},
             const std::optional<std::string>& text = std::nullopt,
             std::function<void()> keysGo = {});
  // Whether the shortcut's presses are watched for keys that met them (see
  // Environment::shortcutHeardLate), and whether the last chord may have.
  bool watchesShortcut() const { return bool(env_.shortcutHeardLate); }
  bool lastChordMayHaveMet() const;
  // The last chord again, once the shortcut's keys are up, if `wanted` still says so then.
  void pressAgain(std::function<bool()> wanted, std::function<void(bool pasted)> done);
  void reportMissingAccessibility();
  // Whether the take may be pasted on this desktop (see Environment::waylandPasteboard).
  bool isTrusted();
  // The focused element, looked up off the main thread; `done` runs on the main executor.
  void captureFocusedElement(std::function<void(AccessibilityElementRef)> done);

  // The desktop's applications, as the paste chord is chosen from the front one.
  Workspace& workspace() { return env_.workspace; }
  // The main thread's executor, where the paste's answers run.
  Executor& main() { return env_.main; }
  // Where an xterm's Shift+Insert reads the text from; none without one.
  Pasteboard* primaryPasteboard() const { return env_.primary; }
  // The keys that paste `text`, left on the clipboard, into the window in front, for the user
  // to press: Shift+Insert in an xterm (which pastes PRIMARY, where the text goes too),
  // Ctrl+Shift+V in a terminal, Ctrl+V elsewhere; none where they are not known (no window is
  // named, or an xterm without a PRIMARY to set).
  std::optional<std::string> manualPasteKeys(const std::string& text);

  bool hasReportedMissingAccessibility = false;

private:
  // The desktop's question is about to be asked: says what for; false when the user declines.
  bool explainConsent();
  void pasteIntoXterm(const std::optional<std::string>& text, const std::function<void(bool)>& done,
                      const std::function<void()>& keysGo);
  // `waited`: the wait was said in the log already.
  void pressWhenKeysUp(std::function<void()> press, bool waited = false);
  void pressPaste(std::function<void(bool)> done, const std::optional<std::string>& text,
                  std::function<void()> keysGo);
  enum class Chord { ctrlV, ctrlShiftV, shiftInsert };
  // `again`: pressed a second time, as the first may have met the shortcut's keys.
  void pressChord(Chord chord, std::function<void(bool)> done, bool again = false,
                  std::function<void()> keysGo = {});
  void finishPaste(Chord chord, int64_t fromNs, bool again, std::optional<PasteKeysError> error,
                   const std::function<void(bool)>& done);

  struct PressedChord {
    Chord chord;
    int64_t fromNs, untilNs; // the keys went between these (monotonic)
  };

  Environment env_;
  std::optional<PressedChord> lastChord_;
  // The desktop's answer may come on another thread and after the service is gone (at quit),
  // and the wait for the shortcut's keys may outlast it: both hold the service weakly.
  std::shared_ptr<AutoPasteService*> self_ = std::make_shared<AutoPasteService*>(this);
};

// Turns accessibility on for the session and opens the accessibility settings page where the
// desktop has one.
void requestAccessibilityPermission(Accessibility& accessibility, Workspace& workspace);

} // namespace orv
