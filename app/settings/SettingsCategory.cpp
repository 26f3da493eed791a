/*
 * Maps each settings page to its raw name, title and icon through one constant table. Going from
 * category to text indexes the table by the enum's value, while going from raw name to category
 * searches it, so the row order matters to the first and the category field to the second.
 */
#include "app/settings/SettingsCategory.h"

namespace orv {
namespace {

struct CategoryInfo {
  SettingsCategory category;
  std::string_view raw;
  std::string_view title;
  std::string_view icon;
};

// Rows must stand in the enum's order: hotkey has the value 11, so its row must be at index 11. A
// row out of place would give one page another's title and icon, with no compile error.
constexpr std::array<CategoryInfo, 16> categoryTable{{
    {SettingsCategory::general, "general", "General", "gearshape"},
    {SettingsCategory::account, "account", "Account", "person.crop.circle"},
    {SettingsCategory::agent, "agent", "MCP & CLI", "terminal"},
    {SettingsCategory::plugins, "plugins", "Plugins", "puzzlepiece.extension"},
    {SettingsCategory::notifications, "notifications", "Notifications", "bell"},
    {SettingsCategory::appearance, "appearance", "Appearance", "paintbrush"},
    {SettingsCategory::aiPrompt, "aiPrompt", "Custom Instruction", "text.bubble"},
    {SettingsCategory::writingStyle, "writingStyle", "Apps", "textformat"},
    {SettingsCategory::formattingRules, "formattingRules", "Formatting", "text.alignleft"},
    {SettingsCategory::customDictionary, "customDictionary", "Your Words", "textformat.abc"},
    {SettingsCategory::learnFromWriting, "learnFromWriting", "Learn from Writing", "text.quote"},
    {SettingsCategory::hotkey, "hotkey", "Keyboard", "keyboard"},
    {SettingsCategory::styles, "styles", "Styles", "person.2"},
    {SettingsCategory::faqs, "faqs", "FAQs", "questionmark.circle"},
    {SettingsCategory::termsOfUse, "termsOfUse", "Terms of Use", "doc.text"},
    {SettingsCategory::privacyPolicy, "privacyPolicy", "Privacy Policy", "hand.raised"},
}};

// The index isn't range-checked, so only declared enum cases may be passed.
const CategoryInfo& infoOf(SettingsCategory category) {
  return categoryTable[size_t(category)];
}

} // namespace

std::string_view rawValue(SettingsCategory category) {
  return infoOf(category).raw;
}

// Needs an exact, case-sensitive match with the raw name: "hotkey" finds its page, while its title
// "Keyboard" gives nullopt.
std::optional<SettingsCategory> settingsCategoryFromRaw(std::string_view raw) {
  for (const auto& info : categoryTable)
    if (info.raw == raw)
      return info.category;
  return std::nullopt;
}

std::string_view title(SettingsCategory category) {
  return infoOf(category).title;
}

std::string_view icon(SettingsCategory category) {
  return infoOf(category).icon;
}

} // namespace orv
