#pragma once

#include "app/onboarding/flow/OnboardingStyleApp.h"
#include "app/styles/OnboardingStylePreset.h"
#include "base/Signal.h"

#include <map>

namespace orv {

class SettingsStore;

// The style step's choices, shared by its stage and its picker column. Never filled from
// saved settings: every onboarding starts from the same presets.
class OnboardingStyleChoices {
public:
  static constexpr const char* presetsKey = "onboardingStylePresets.v1";

  OnboardingStyleApp selectedApp() const { return selectedApp_; }
  const std::map<OnboardingStyleApp, OnboardingStylePreset>& presets() const { return presets_; }
  void setSelectedApp(OnboardingStyleApp app);
  void setPreset(OnboardingStyleApp app, OnboardingStylePreset preset);
  void removePreset(OnboardingStyleApp app);

  // The application's preset; `briefMate` when it has none.
  OnboardingStylePreset preset(OnboardingStyleApp app) const;
  // Each application's tone into "appWritingTone.v1" (other entries kept) and all four
  // application → preset names under "onboardingStylePresets.v1".
  void save(SettingsStore& settings) const;

  Signal<> changed;

private:
  OnboardingStyleApp selectedApp_ = OnboardingStyleApp::whatsApp;
  std::map<OnboardingStyleApp, OnboardingStylePreset> presets_{
      {OnboardingStyleApp::whatsApp, OnboardingStylePreset::briefMate},
      {OnboardingStyleApp::gmail, OnboardingStylePreset::professional},
      {OnboardingStyleApp::slack, OnboardingStylePreset::friendly},
      {OnboardingStyleApp::notes, OnboardingStylePreset::asSaid}};
};

} // namespace orv
