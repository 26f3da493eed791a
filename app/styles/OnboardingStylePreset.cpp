/*
 * Maps each onboarding style preset to its stored name, its display texts and the tone it stands
 * for. All lookups go through one constant table indexed by the enumerator's value.
 */
#include "app/styles/OnboardingStylePreset.h"

#include <array>

namespace orv::OnboardingStylePresets {
namespace {

struct PresetRow {
  const char* raw;
  const char* title;
  const char* summary;
  AppStyleGuide::Tone tone;
};

// Rows must stand in the order of the enumerators, as nothing checks that a row's raw name fits
// its index. A swapped pair would give both presets the wrong texts and tone.
constexpr std::array<PresetRow, 4> presetRows{{
    {"briefMate", "Brief mate", "Short and to the point.", AppStyleGuide::Tone::tight},
    {"friendly", "Friendly", "Warm and chatty.", AppStyleGuide::Tone::loose},
    {"professional", "Professional", "Polite and properly written.", AppStyleGuide::Tone::balanced},
    {"asSaid", "Just as I said it", "Tidied up, wording kept.", AppStyleGuide::Tone::relaxed},
}};

const PresetRow& presetRow(OnboardingStylePreset preset) {
  return presetRows[static_cast<size_t>(preset)];
}

} // namespace

// fromRaw searches this list, so a preset left out here could not be read back from its raw name.
const std::vector<OnboardingStylePreset>& all() {
  static const std::vector<OnboardingStylePreset> cases{
      OnboardingStylePreset::briefMate, OnboardingStylePreset::friendly,
      OnboardingStylePreset::professional, OnboardingStylePreset::asSaid};
  return cases;
}

std::string rawValue(OnboardingStylePreset preset) {
  return presetRow(preset).raw;
}

// The match is exact: "friendly" is found, while the title "Friendly" gives nothing.
std::optional<OnboardingStylePreset> fromRaw(const std::string& raw) {
  for (OnboardingStylePreset preset : all())
    if (raw == presetRow(preset).raw)
      return preset;
  return std::nullopt;
}

std::string title(OnboardingStylePreset preset) {
  return presetRow(preset).title;
}

std::string summary(OnboardingStylePreset preset) {
  return presetRow(preset).summary;
}

AppStyleGuide::Tone tone(OnboardingStylePreset preset) {
  return presetRow(preset).tone;
}

} // namespace orv::OnboardingStylePresets
