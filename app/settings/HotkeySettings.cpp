/*
 * Holds the state behind the hotkey, paste and copy settings and passes each change on to the
 * settings store and to onChange. Most switches are copies read at construction, which their
 * setters update along with the store; the dictation key and the sounds switch are read from the
 * store each time. Work that runs later on the main executor checks a shared alive flag before it
 * touches the object. The rest passes requests on to the desktop's key portal and words the notice
 * for Wayland sessions.
 */
#include "app/settings/HotkeySettings.h"
#include "platform/hotkeys/HotkeyNames.h"

#include "app/dictation/capture/TakeSettings.h"
#include "app/dictation/panel/AutoPasteService.h"
#include "app/dictation/panel/PasteTrust.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/hotkeys/X11KeyboardKeys.h"
#include "platform/workspace/Workspace.h"

#include <algorithm>

namespace orv {

// The other members are initialized from env_, not from the parameter, so env_ has to stay
// declared before them.
HotkeySettings::HotkeySettings(Environment environment, std::function<void()> onChange)
    : env_(environment), onChange_(std::move(onChange)),
      hotkeyEnabled_(env_.settings.boolValue("globalHotkeyEnabled")),
      autoPasteEnabled_(isAutoPasteEnabled(env_.settings)),
      autoCopyEnabled_(isAutoCopyEnabled(env_.settings)),
      instantModeEnabled_(isInstantDictationEnabled(env_.settings)),
      hasAccessibility_(PasteTrust::isTrusted(env_.accessibility)),
      pasteRefused_(PasteTrust::isRefused()) {
  // A caller may supply its own keyboard check; the X11 one fills in when there is none, and this
  // must happen before the first use below.
  if (!env_.keysOnKeyboard)
    env_.keysOnKeyboard = [](const std::vector<std::string>& keySyms) {
      return X11KeyboardKeys::present(keySyms);
    };
  std::vector<std::string> names;
  for (const DictationKey& key : DictationKey::candidates())
    names.push_back(key.keySym);
  // The keyboard is asked once. dictationKey and the choices work from this answer, so a keyboard
  // plugged in later is not noticed by this object.
  keysOnKeyboard_ = env_.keysOnKeyboard(names);
  for (const std::string& keySym : keysOnKeyboard_)
    keyChoices_.push_back({keySym, HotkeyNames::displayName(keySym)});
  // A choice this keyboard lacks stays visible, so the user sees what was chosen.
  const std::string choice = DictationKey::chosen(env_.settings);
  if (!choice.empty() &&
      std::find(keysOnKeyboard_.begin(), keysOnKeyboard_.end(), choice) == keysOnKeyboard_.end())
    keyChoices_.push_back({choice, HotkeyNames::displayName(choice) + " (not on this keyboard)"});
  // The store tells its observers on the thread that wrote; the switch (and the texts naming the
  // Fn key) redraw on the main one.
  std::weak_ptr<bool> alive = alive_;
  // Taken out here so that the callback, which may run on another thread, need not reach through
  // this object to find the executor. It only passes the object's pointer on; the posted task uses
  // it after checking the flag.
  Executor* main = &env_.main;
  storeObserver_ = env_.settings.observe([this, alive, main](const std::string& key) {
    if (key != "dictationSoundsEnabled" && key != "hotkeyFnKey")
      return;
    main->post([this, alive] {
      if (auto a = alive.lock(); a && *a)
        changed();
    });
  });
}

// The flag is cleared first, so a task that can still lock the pointer does nothing; once the
// members are gone, the lock itself fails.
HotkeySettings::~HotkeySettings() {
  *alive_ = false;
  env_.settings.stopObserving(storeObserver_);
}

std::string HotkeySettings::dictationKey() const {
  // A stored choice is returned even when the keyboard lacks it, matching the entry marked "not on
  // this keyboard", whereas DictationKey::effective would fall back to Control_R. Below this point
  // nothing is chosen, so the result is XF86Fn or Control_R.
  const std::string choice = DictationKey::chosen(env_.settings);
  if (!choice.empty())
    return choice;
  return DictationKey::effective(env_.settings, [this](const std::string& keySym) {
    return std::find(keysOnKeyboard_.begin(), keysOnKeyboard_.end(), keySym) !=
           keysOnKeyboard_.end();
  });
}

void HotkeySettings::setDictationKey(const std::string& keySym) {
  // An empty, unsuitable or unchanged key is dropped silently: nothing is written and onChange is
  // not called.
  if (keySym.empty() || !DictationKey::isChoosable(keySym) ||
      keySym == DictationKey::chosen(env_.settings))
    return;
  env_.settings.set(DictationKey::setting, keySym);
  // A key such as Hyper_L may be chosen without being among the candidates, so it gets its own
  // entry here.
  if (std::none_of(keyChoices_.begin(), keyChoices_.end(),
                   [&](const DictationKey& key) { return key.keySym == keySym; }))
    keyChoices_.push_back({keySym, HotkeyNames::displayName(keySym)});
  changed();
}

bool HotkeySettings::dictationSoundsEnabled() const {
  return isDictationSoundsEnabled(env_.settings);
}

void HotkeySettings::setHotkeyEnabled(bool on) {
  hotkeyEnabled_ = on;
  env_.settings.set("globalHotkeyEnabled", on);
  changed();
  if (!on)
    return;
  // The task runs half a second later, when this object may be gone, so it checks the flag before
  // using any member.
  std::weak_ptr<bool> alive = alive_;
  env_.main.postAfter(std::chrono::milliseconds(500), [this, alive] {
    if (auto a = alive.lock(); !a || !*a)
      return;
    hotkeyEnabled_ = true;
    env_.workspace.openURL(keyboardSettingsAddress);
    changed();
  });
}

void HotkeySettings::setDictationSoundsEnabled(bool on) {
  // There is no call of changed() here: the store observer posts it for this key, so a write from
  // elsewhere redraws in the same way.
  env_.settings.set("dictationSoundsEnabled", on);
}

void HotkeySettings::setAutoPasteEnabled(bool on) {
  autoPasteEnabled_ = on;
  env_.settings.set("autoPasteEnabled", on);
  if (on) {
    // Trust is read again because the copy may be out of date, and access is requested only when
    // it is lacking. The switch stays on either way, and onChange may then run twice.
    hasAccessibility_ = PasteTrust::isTrusted(env_.accessibility);
    if (!hasAccessibility_)
      requestAccessibility();
  }
  changed();
}

void HotkeySettings::setAutoCopyEnabled(bool on) {
  autoCopyEnabled_ = on;
  env_.settings.set("autoCopyEnabled", on);
  changed();
}

void HotkeySettings::setInstantModeEnabled(bool on) {
  instantModeEnabled_ = on;
  env_.settings.set("instantDictationEnabled", on);
  changed();
}

void HotkeySettings::refreshAccessibility() {
  hasAccessibility_ = PasteTrust::isTrusted(env_.accessibility);
  pasteRefused_ = PasteTrust::isRefused();
  changed();
}

void HotkeySettings::requestAccessibility() {
  // hasAccessibility_ keeps its old value here; refreshAccessibility, or turning auto-paste on,
  // reads it again.
  PasteTrust::request(env_.accessibility, env_.workspace);
  pasteRefused_ = PasteTrust::isRefused();
  changed();
}

std::string HotkeySettings::noticeText() const {
  return PasteTrust::noticeText(env_.accessibility);
}

std::optional<std::string> HotkeySettings::noticeButton() const {
  return PasteTrust::noticeButton(env_.accessibility);
}

void HotkeySettings::changed() {
  if (onChange_)
    onChange_();
}

DesktopKeysGuide HotkeySettings::keysGuide() const {
  return DesktopKeysGuide::current(HotkeyNames(env_.settings).fn());
}

void HotkeySettings::changeShortcuts() {
  DesktopKeys::configurePortal();
}

void HotkeySettings::refreshDesktopKeys() {
  DesktopKeys::refreshPortal();
}

std::string HotkeySettings::sessionNotice(const DesktopSession& session) {
  // An empty text means that there is nothing to show, as in an X11 session.
  if (!session.wayland)
    return {};
  std::string text =
      session.compositor == DesktopSession::Compositor::wlroots
          ? "This is a Wayland session: the dictation key and its chords come from sway's own key "
            "bindings, which Orvindle hears on sway's socket (other wlroots compositors: "
            "bindings that run \"orvindle-key\"). Add the lines from Orvindle's README to "
            "sway's configuration."
          : "This is a Wayland session: the keys come from the desktop's global shortcuts where "
            "it has them (KDE Plasma, GNOME 48 and later; below), else from a shortcut of the "
            "desktop that runs \"orvindle-key\" (Orvindle's README has the steps).";
  // Added to either text above, hence the leading space.
  if (!session.xwayland)
    text += " There is no XWayland in this session, so Orvindle's windows are Wayland windows: "
            "the take and the cards show as ordinary windows and may not stay at the top centre.";
  return text;
}

} // namespace orv
