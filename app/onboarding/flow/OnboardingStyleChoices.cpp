/*
 * Keeps the selected application and a preset for each in memory, notifying on every set or
 * removal, until save() writes them to the settings.
 */
#include "app/onboarding/flow/OnboardingStyleChoices.h"

#include "base/SettingsStore.h"

namespace orv {

void OnboardingStyleChoices::setSelectedApp(OnboardingStyleApp app) {
  selectedApp_ = app;
  changed.notify();
}

void OnboardingStyleChoices::setPreset(OnboardingStyleApp app, OnboardingStylePreset preset) {
  presets_[app] = preset;
  changed.notify();
}

void OnboardingStyleChoices::removePreset(OnboardingStyleApp app) {
  presets_.erase(app);
  changed.notify();
}

// Removing an entry does not bring back its initial preset: `gmail` starts as `professional` but
// reads `briefMate` once removed.
OnboardingStylePreset OnboardingStyleChoices::preset(OnboardingStyleApp app) const {
  auto found = presets_.find(app);
  return found == presets_.end() ? OnboardingStylePreset::briefMate : found->second;
}

void OnboardingStyleChoices::save(SettingsStore& settings) const {
  SettingsStore::Dictionary names;
  // Goes through all applications instead of the map, so one without an entry is still saved, as
  // `briefMate`.
  for (OnboardingStyleApp app : OnboardingStyleApps::all()) {
    OnboardingStylePreset chosen = preset(app);
    AppStyleGuide::setTone(OnboardingStylePresets::tone(chosen),
                           OnboardingStyleApps::destinationKey(app), settings);
    names.entries[OnboardingStyleApps::rawValue(app)] = OnboardingStylePresets::rawValue(chosen);
  }
  settings.set(presetsKey, names);
}

} // namespace orv
