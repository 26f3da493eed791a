/*
 * Converts the placement setting between enum, stored text and display text, and looks for a
 * screen with a top inset. store writes what rawValue gives, and isPillPreferred reads it back
 * through interpret, so the two must agree on the text "pill".
 */
#include "app/onboarding/flow/DictationPlacement.h"

#include "base/SettingsStore.h"
#include "platform/screens/Screens.h"

namespace orv::DictationPlacements {

const std::vector<DictationPlacement>& all() {
  // Built on the first call and kept, so the returned reference stays valid for callers.
  static const std::vector<DictationPlacement> cases{DictationPlacement::notch,
                                                     DictationPlacement::pill};
  return cases;
}

std::string rawValue(DictationPlacement placement) {
  return placement == DictationPlacement::pill ? "pill" : "notch";
}

std::optional<DictationPlacement> fromRaw(const std::string& raw) {
  if (raw == "notch")
    return DictationPlacement::notch;
  if (raw == "pill")
    return DictationPlacement::pill;
  return std::nullopt;
}

std::string title(DictationPlacement placement) {
  return placement == DictationPlacement::pill ? "Centre pill" : "Top centre";
}

std::string subtitle(DictationPlacement placement) {
  return placement == DictationPlacement::pill ? "Bottom of the screen"
                                               : "Top centre of the screen";
}

DictationPlacement interpret(const std::optional<std::string>& stored) {
  // Missing text is tested before it is read. "Pill" gives notch here, whereas fromRaw returns
  // nothing for it.
  return stored && *stored == "pill" ? DictationPlacement::pill : DictationPlacement::notch;
}

bool isPillPreferred(const SettingsStore& settings) {
  return interpret(settings.string(settingsKey)) == DictationPlacement::pill;
}

void store(DictationPlacement placement, SettingsStore& settings) {
  settings.set(settingsKey, rawValue(placement));
}

} // namespace orv::DictationPlacements

namespace orv {

bool anyScreenHasNotch(const Screens& screens) {
  // An empty screen list, or insets that are all zero, ends in false.
  for (const Screen& screen : screens.screens())
    if (screen.topSafeAreaInset > 0)
      return true;
  return false;
}

} // namespace orv
