#include "app/dictation/panel/AutoPasteService.h"

#include "app/dictation/capture/TakeSettings.h"
#include "app/dictation/panel/FocusedField.h"
#include "base/Log.h"
#include "platform/hotkeys/HotkeyNames.h"
#include "platform/hotkeys/KeyChordCommand.h"

#include <atomic>
#include <memory>
#include <thread>

namespace orv {
namespace {

// A desktop stamps its shortcut's run when the command starts, a moment after the keys went
// down: a press stamped this soon after the chord may still have met it.
constexpr int64_t stampLagNs = 100'000'000;

} // namespace

bool AutoPasteService::isTrusted() {
  if (env_.waylandPasteboard)
    return env_.waylandPasteboard->isAvailable() && env_.keys.isAvailable();
  return env_.accessibility.isTrusted();
}

void AutoPasteService::paste(std::function<void(bool pasted)> done,
                             const std::optional<std::string>& text, std::function<void()> keysGo) {
  if (!done)
    done = [](bool) {};
  if (!isAutoPasteEnabled(env_.settings)) {
    Log::line("AutoPaste", "Skipped \u2014 disabled in settings");
    env_.nudges.noteClipboardFallback(false);
    return done(false);
  }
  if (!isTrusted()) {
    Log::line("AutoPaste", env_.waylandPasteboard
                               ? "Skipped \u2014 this desktop lets Orvindle press no paste keys"
                               : "Skipped \u2014 no Accessibility permission; text left on "
                                 "clipboard");
    reportMissingAccessibility();
    env_.nudges.noteClipboardFallback(true);
    return done(false);
  }
  // Shift+Insert, like Ctrl+V, is pressed only once the shortcut's keys are up.
  if (env_.x11Focus && env_.x11Focus->focusIsXterm())
    return pressWhenKeysUp([this, text, done, keysGo] { pasteIntoXterm(text, done, keysGo); });
  PasteKeys::Consent consent = env_.keys.consent();
  if (consent == PasteKeys::Consent::notAsked && !explainConsent())
    consent = PasteKeys::Consent::refused;
  if (consent == PasteKeys::Consent::refused) {
    Log::line("AutoPaste", "Skipped \u2014 the desktop may not press keys for Orvindle; text left "
                           "on clipboard");
    env_.nudges.noteClipboardFallback(true);
    return done(false);
  }
  pressWhenKeysUp([this, done = std::move(done), text, keysGo = std::move(keysGo)]() mutable {
    pressPaste(std::move(done), text, std::move(keysGo));
  });
}

void AutoPasteService::pressWhenKeysUp(std::function<void()> press, bool waited) {
  const Duration wait = env_.untilShortcutKeysUp ? env_.untilShortcutKeysUp() : Duration(0);
  if (wait <= Duration(0))
    return press();
  // Asked again when the wait is over: a repeat may have come meanwhile, or the keys of the
  // next take are held still.
  if (!waited)
    Log::line("AutoPaste", "Waiting for the shortcut's keys to be up");
  std::weak_ptr<AutoPasteService*> weak = self_;
  env_.main.postAfter(wait, [weak, press = std::move(press)]() mutable {
    if (auto self = weak.lock())
      (*self)->pressWhenKeysUp(std::move(press), true);
  });
}

void AutoPasteService::pressPaste(std::function<void(bool)> done,
                                  const std::optional<std::string>& text,
                                  std::function<void()> keysGo) {
  const auto front = env_.workspace.frontmostApplication();
  if (!front && env_.shiftInsertWhereUnknown && text && env_.primary &&
      env_.keys.canPressShiftInsert() && env_.primary->setPrimary(*text)) {
    // It may be a terminal: never a ^V. The desktop copies PRIMARY over for its own windows as
    // it does the clipboard, and the keys wait for that.
    std::weak_ptr<AutoPasteService*> weak = self_;
    return env_.primary->whenOffered(
        [weak, done = std::move(done), keysGo = std::move(keysGo)]() mutable {
          if (auto self = weak.lock())
            (*self)->pressChord(Chord::shiftInsert, std::move(done), false, std::move(keysGo));
        });
  }
  pressChord(front && front->isTerminal ? Chord::ctrlShiftV : Chord::ctrlV, std::move(done), false,
             std::move(keysGo));
}

void AutoPasteService::pressChord(Chord chord, std::function<void(bool)> done, bool again,
                                  std::function<void()> keysGo) {
  // Asked again as the keys go: naming the front application and the desktop's offer of the
  // primary selection take a moment after the first wait ended, and a press heard meanwhile
  // holds the keys too (its Ctrl and Alt would go with them).
  if (env_.untilShortcutKeysUp && env_.untilShortcutKeysUp() > Duration(0)) {
    Log::line("AutoPaste", "A press came as the paste keys were about to go; they wait until its "
                           "keys are up");
    return pressWhenKeysUp(
        [this, chord, done = std::move(done), again, keysGo = std::move(keysGo)]() mutable {
          pressChord(chord, std::move(done), again, std::move(keysGo));
        },
        true);
  }
  if (keysGo)
    keysGo();
  // Most desktops answer at once, on this thread; a question answered later comes back through
  // the main executor.
  auto calling = std::make_shared<std::atomic<bool>>(true);
  const auto caller = std::this_thread::get_id();
  std::weak_ptr<AutoPasteService*> weak = self_;
  Executor* main = &env_.main;
  const int64_t fromNs = KeyChordCommand::monotonicNow();
  auto answered = [weak, main, calling, caller, chord, fromNs, again,
                   done](std::optional<PasteKeysError> error) {
    auto finish = [weak, chord, fromNs, again, error, done] {
      if (auto self = weak.lock())
        (*self)->finishPaste(chord, fromNs, again, error, done);
    };
    if (calling->load() && std::this_thread::get_id() == caller)
      return finish();
    main->post(finish);
  };
  if (chord == Chord::shiftInsert)
    env_.keys.pressShiftInsert(std::move(answered));
  else
    env_.keys.pressPaste(chord == Chord::ctrlShiftV, std::move(answered));
  calling->store(false);
}

// xterm binds no paste to Ctrl+V or Ctrl+Shift+V (it would read ^V) and pastes PRIMARY on
// Shift+Insert: the text goes there too, and that chord goes into the X11 window.
void AutoPasteService::pasteIntoXterm(const std::optional<std::string>& text,
                                      const std::function<void(bool)>& done,
                                      const std::function<void()>& keysGo) {
  if (!text || !env_.primary || !env_.primary->setPrimary(*text)) {
    Log::line("AutoPaste", "Not pasted \u2014 xterm pastes only the primary selection, which "
                           "cannot be set here. Text left on clipboard");
    env_.nudges.noteClipboardFallback(true);
    return done(false);
  }
  if (keysGo)
    keysGo();
  if (!env_.x11Focus->pressShiftInsert()) {
    Log::line("AutoPaste", "Failed to create event source");
    return done(false);
  }
  Log::line("AutoPaste", "Posted Shift+Insert to the focused xterm");
  env_.nudges.resetClipboardFallbackStreak();
  done(true);
}

void AutoPasteService::finishPaste(Chord chord, int64_t fromNs, bool again,
                                   std::optional<PasteKeysError> error,
                                   const std::function<void(bool)>& done) {
  lastChord_.reset();
  if (error == PasteKeysError::unavailable) {
    Log::line("AutoPaste", "Failed to create event source");
    return done(false);
  }
  if (error) {
    Log::line("AutoPaste",
              "Not pasted \u2014 " + PasteKeysErrorText::of(*error) + " Text left on clipboard");
    env_.nudges.noteClipboardFallback(true);
    return done(false);
  }
  const char* keys = chord == Chord::shiftInsert  ? "Shift+Insert"
                     : chord == Chord::ctrlShiftV ? "Ctrl+Shift+V"
                                                  : "Ctrl+V";
  Log::line("AutoPaste",
            std::string("Posted ") + keys + (again ? " again" : "") + " to the focused app");
  env_.nudges.resetClipboardFallbackStreak();
  lastChord_ = PressedChord{chord, fromNs, KeyChordCommand::monotonicNow()};
  done(true);
}

std::optional<std::string> AutoPasteService::manualPasteKeys(const std::string& text) {
  if (env_.x11Focus && env_.x11Focus->focusIsXterm()) {
    if (env_.primary && env_.primary->setPrimary(text))
      return "Shift+Insert";
    return std::nullopt;
  }
  const auto front = env_.workspace.frontmostApplication();
  if (!front)
    return std::nullopt;
  return front->isTerminal ? "Ctrl+Shift+V" : HotkeyNames::current().paste();
}

bool AutoPasteService::lastChordMayHaveMet() const {
  return lastChord_ && env_.shortcutHeardLate &&
         env_.shortcutHeardLate(lastChord_->fromNs, lastChord_->untilNs + stampLagNs);
}

void AutoPasteService::pressAgain(std::function<bool()> wanted, std::function<void(bool)> done) {
  if (!lastChord_)
    return done(false);
  const Chord chord = lastChord_->chord;
  lastChord_.reset();
  Log::line("AutoPaste", "The paste keys went as the shortcut was pressed and the field did not "
                         "change; pressing them again once the shortcut's keys are up");
  pressWhenKeysUp([this, chord, wanted = std::move(wanted), done = std::move(done)]() mutable {
    if (!wanted())
      return done(false);
    pressChord(chord, std::move(done), true);
  });
}

bool AutoPasteService::explainConsent() {
  const std::string paste = HotkeyNames::current().paste();
  const int choice = env_.alerts.show(
      {"Orvindle will ask the desktop to press " + paste + " for you",
       "The desktop asks next whether Orvindle may use your keyboard remotely (its Remote "
       "Desktop question). Orvindle uses it only to press " +
           paste +
           " (Ctrl+Shift+V in a terminal) after each take, so that your words land in the "
           "field you are typing in. It never types your words key by key and does not see "
           "your screen.\n\nIf you decline, each take stays on the clipboard for you to "
           "paste; Settings > Keyboard can ask again.",
       {"Continue", "Not now"}});
  if (choice == 0)
    return true;
  env_.keys.refuseConsent();
  return false;
}

void AutoPasteService::reportMissingAccessibility() {
  if (hasReportedMissingAccessibility)
    return;
  hasReportedMissingAccessibility = true;
  const std::string paste = HotkeyNames::current().paste();
  if (env_.waylandPasteboard) {
    const bool clipboard = env_.waylandPasteboard->isAvailable();
    env_.alerts.show(
        {"Auto-paste needs a desktop that lets Orvindle paste",
         (clipboard ? "Your dictation is on the clipboard \u2014 press " + paste +
                          " to place it.\n\nThis desktop gives Orvindle no way to press the "
                          "paste keys for you."
                    : std::string("Your dictation is saved in Notes.\n\nThis desktop lets "
                                  "Orvindle set neither the clipboard nor the paste keys.")) +
             " Orvindle pastes on desktops with the Remote Desktop portal (GNOME, KDE Plasma) "
             "or with wlroots' clipboard and virtual keyboard (sway), and on X11.",
         {}});
    return;
  }
  const int choice = env_.alerts.show(
      {"Auto-paste needs the desktop's accessibility support",
       "Your dictation is on the clipboard \u2014 press " + paste +
           " to place it.\n\nOrvindle types into other apps through the desktop's "
           "accessibility support, which is off. Open Accessibility Settings to turn it on; apps "
           "you start afterwards can then take your words.",
       {"Open Accessibility Settings", "Not now"}});
  if (choice == 0)
    requestAccessibilityPermission(env_.accessibility, env_.workspace);
}

void AutoPasteService::captureFocusedElement(std::function<void(AccessibilityElementRef)> done) {
  if (!env_.accessibility.isTrusted())
    return done(nullptr);
  Accessibility* accessibility = &env_.accessibility;
  Executor* main = &env_.main;
  env_.background.post([accessibility, main, done = std::move(done)] {
    AccessibilityElementRef element = focusedAccessibilityElement(*accessibility);
    main->post([done, element] { done(element); });
  });
}

void requestAccessibilityPermission(Accessibility& accessibility, Workspace& workspace) {
  accessibility.requestTrust();
  workspace.openURL(
      "x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
}

} // namespace orv
