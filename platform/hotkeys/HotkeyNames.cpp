/*
 * Turns the key in use into the text a user reads, choosing between two sources on each call. On
 * the portal route the text is the trigger the desktop bound, or a phrase while there is none.
 * Otherwise it is built from a keysym, which comes from the monitor's report or the setting. The
 * monitor's report is process-wide state behind a mutex, so it may be written on one thread and
 * read on another.
 */
#include "platform/hotkeys/HotkeyNames.h"

#include "base/SettingsStore.h"
#include "platform/hotkeys/DesktopKeys.h"

#include <map>
#include <mutex>

namespace orv {
namespace {

// The monitor's choice, shared by every reader in the process.
struct MonitorChoice {
  // Guards both strings: they are written and read as a pair, so a reader can't match one report's
  // setting with another's keysym.
  std::mutex mutex;
  std::string setting;
  std::string keySym;
};

// Never destroyed: a monitor released during the process's exit may still report to it.
MonitorChoice& monitorChoice() {
  static MonitorChoice* choice = new MonitorChoice;
  return *choice;
}

// The key the monitor falls back to when the keyboard has no Fn key of its own.
constexpr const char* fallbackKeySym = "Control_R";

} // namespace

// Only a reference is kept, so the store must outlive this object.
HotkeyNames::HotkeyNames(const SettingsStore& settings) : settings_(settings) {}

HotkeyNames HotkeyNames::current() {
  return HotkeyNames(SettingsStore::standard());
}

void HotkeyNames::setMonitorFnKey(const std::string& setting, const std::string& keySym) {
  MonitorChoice& choice = monitorChoice();
  std::lock_guard lock(choice.mutex);
  choice.setting = setting;
  choice.keySym = keySym;
}

std::string HotkeyNames::fnKeySym() const {
  const std::string setting = settings_.string("hotkeyFnKey").value_or("");
  MonitorChoice& choice = monitorChoice();
  std::lock_guard lock(choice.mutex);
  // The report counts only while the setting is still the one the monitor started with. If it
  // started with an empty setting and chose "XF86Fn", and the setting is now "Pause", the answer
  // is "Pause" even before a monitor reports again.
  if (!choice.keySym.empty() && choice.setting == setting)
    return choice.keySym;
  return setting.empty() ? fallbackKeySym : setting;
}

namespace {

// The desktop's trigger for a shortcut, or what the user reads while it has none.
std::string desktopShortcut(const DesktopKeys::Snapshot& keys, const char* id,
                            const char* unbound) {
  std::string trigger = keys.portal.trigger(id);
  return trigger.empty() ? unbound : trigger;
}

} // namespace

bool HotkeyNames::keysAreDesktopShortcuts() const {
  return DesktopKeys::current().route == DesktopKeys::Route::portal;
}

std::string HotkeyNames::fn() const {
  // One snapshot serves both the route and the trigger, so the two belong together.
  auto keys = DesktopKeys::current();
  if (keys.route == DesktopKeys::Route::portal)
    return desktopShortcut(keys, "dictation", "the dictation shortcut");
  return displayName(fnKeySym());
}

std::string HotkeyNames::commandFn() const {
  auto keys = DesktopKeys::current();
  if (keys.route == DesktopKeys::Route::portal)
    return desktopShortcut(keys, "style", "the style shortcut");
  // With Control_R acting as Fn this reads "Super+Right Ctrl".
  return command() + "+" + fn();
}

std::string HotkeyNames::optionFn() const {
  auto keys = DesktopKeys::current();
  if (keys.route == DesktopKeys::Route::portal)
    return desktopShortcut(keys, "review", "the review shortcut");
  return option() + "+" + fn();
}

bool HotkeyNames::fnIsFnKey() const {
  return !keysAreDesktopShortcuts() && fnKeySym() == "XF86Fn";
}

std::string HotkeyNames::displayName(const std::string& keySym) {
  static const std::map<std::string, std::string> names{
      {"XF86Fn", "Fn"},           {"Control_R", "Right Ctrl"},    {"Control_L", "Left Ctrl"},
      {"Alt_R", "Right Alt"},     {"Alt_L", "Left Alt"},          {"ISO_Level3_Shift", "AltGr"},
      {"Super_R", "Right Super"}, {"Super_L", "Left Super"},      {"Shift_R", "Right Shift"},
      {"Shift_L", "Left Shift"},  {"Caps_Lock", "Caps Lock"},     {"Menu", "Menu"},
      {"Meta_R", "Right Meta"},   {"Meta_L", "Left Meta"},        {"Hyper_R", "Right Hyper"},
      {"Hyper_L", "Left Hyper"},  {"Scroll_Lock", "Scroll Lock"}, {"Pause", "Pause"}};
  if (auto it = names.find(keySym); it != names.end())
    return it->second;
  std::string name = keySym;
  // The length test keeps a bare "XF86" from becoming an empty name.
  if (name.rfind("XF86", 0) == 0 && name.size() > 4)
    name.erase(0, 4);
  // The prefix is gone by now, so the side goes in front of the plain name: "Foo_R" becomes "Right
  // Foo". Underscores are replaced last, since this test needs the one before the side; "KP_Enter"
  // ends as "KP Enter".
  if (name.size() > 2 && (name.ends_with("_R") || name.ends_with("_L")))
    name = (name.back() == 'R' ? "Right " : "Left ") + name.substr(0, name.size() - 2);
  for (char& c : name)
    if (c == '_')
      c = ' ';
  return name;
}

} // namespace orv
