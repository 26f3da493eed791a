#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// The pages of the settings pane; the raw value of each case is its name.
enum class SettingsCategory {
  general,
  account,
  agent,
  plugins,
  notifications,
  appearance,
  aiPrompt,
  writingStyle,
  formattingRules,
  customDictionary,
  learnFromWriting,
  hotkey,
  styles,
  faqs,
  termsOfUse,
  privacyPolicy
};

inline constexpr std::array<SettingsCategory, 16> allSettingsCategories{
    SettingsCategory::general,
    SettingsCategory::account,
    SettingsCategory::agent,
    SettingsCategory::plugins,
    SettingsCategory::notifications,
    SettingsCategory::appearance,
    SettingsCategory::aiPrompt,
    SettingsCategory::writingStyle,
    SettingsCategory::formattingRules,
    SettingsCategory::customDictionary,
    SettingsCategory::learnFromWriting,
    SettingsCategory::hotkey,
    SettingsCategory::styles,
    SettingsCategory::faqs,
    SettingsCategory::termsOfUse,
    SettingsCategory::privacyPolicy};

std::string_view rawValue(SettingsCategory category);
std::optional<SettingsCategory> settingsCategoryFromRaw(std::string_view raw);
// The display title and the symbol name the main window shows for a category.
std::string_view title(SettingsCategory category);
std::string_view icon(SettingsCategory category);

// One entry of the section selector; choosing it opens its first category.
struct SettingsSection {
  std::string id;
  std::string label;
  std::string icon;
  std::vector<SettingsCategory> categories;
  bool operator==(const SettingsSection&) const = default;
};

} // namespace orv
