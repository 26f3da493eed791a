/*
 * Seeds the state of a new settings pane from the settings store and maps between categories and
 * the selector's sections. The make function passes the requested category through openedCategory
 * before storing it, and reads the store once, so later store changes do not reach the state it
 * returned. Going from category to section is a search of the table in sections, while
 * selectSection goes the other way by id. The two are not inverses: a section with several
 * categories reopens on its first.
 */
#include "app/settings/SettingsViewState.h"

namespace orv {

SettingsCategory SettingsViewState::openedCategory(SettingsCategory requested) {
  switch (requested) {
  case SettingsCategory::agent:
    return SettingsCategory::general;
  default:
    return requested;
  }
}

SettingsViewState SettingsViewState::make(SettingsCategory initialCategory,
                                          const std::optional<std::string>& initialPluginSection,
                                          const SettingsStore& store, bool contactsAuthorized) {
  SettingsViewState state;
  state.selectedCategory = openedCategory(initialCategory);
  // The store records dismissal and the state records visibility, so each of these three flags is
  // negated: a stored true hides the card.
  state.showHowItWorksCalendar = !store.boolValue("howItWorksCalendarDismissed");
  state.showHowItWorksContacts = !store.boolValue("howItWorksContactsDismissed");
  state.showHowItWorksEmail = !store.boolValue("howItWorksEmailDismissed");
  state.calendarPluginEnabled = store.boolValue("calendarPluginEnabled");
  state.emailPluginEnabled = store.boolValue("emailPluginEnabled");
  state.selectedLanguage = store.string("transcriptionLanguage").value_or("en");
  // A section given with any other category is dropped, so general with "Email" keeps the field's
  // default, "Calendar".
  if (initialCategory == SettingsCategory::plugins && initialPluginSection)
    state.pluginSection = *initialPluginSection;
  state.contactsLocalEnabled = contactsAuthorized;
  return state;
}

const std::vector<SettingsSection>& SettingsViewState::sections() {
  // Built on first use and kept until the program ends, so references into it stay valid. Each
  // section needs at least one category, because selectSection calls front() on the list.
  static const std::vector<SettingsSection> list{
      {"general", "General", "gearshape", {SettingsCategory::general}},
      {"keyboard", "Keyboard", "keyboard", {SettingsCategory::hotkey}},
      {"styles", "Styles", "person.2", {SettingsCategory::styles}},
      {"apps",
       "Apps",
       "app",
       {SettingsCategory::writingStyle, SettingsCategory::aiPrompt,
        SettingsCategory::learnFromWriting}},
      {"words", "Your Words", "note.text", {SettingsCategory::customDictionary}},
      {"formatting", "Formatting", "list.bullet", {SettingsCategory::formattingRules}},
      {"plugins", "Plugins", "puzzlepiece.extension", {SettingsCategory::plugins}},
      {"appearance", "Appearance", "paintbrush", {SettingsCategory::appearance}},
      {"account", "Account", "person.crop.circle", {SettingsCategory::account}},
      {"notifications", "Notifications", "bell", {SettingsCategory::notifications}},
      {"help", "Help", "questionmark.circle", {SettingsCategory::faqs}},
  };
  return list;
}

SettingsCategory SettingsViewState::highlightedCategory(SettingsCategory category) {
  return category == SettingsCategory::agent ? SettingsCategory::general : category;
}

const SettingsSection& SettingsViewState::sectionContaining(SettingsCategory category) {
  for (const auto& section : sections())
    for (SettingsCategory c : section.categories)
      if (c == category)
        return section;
  // Reached for termsOfUse and privacyPolicy, which are in no section: their page stays selected
  // while General is highlighted.
  return sections().front();
}

std::string SettingsViewState::selectedSectionId() const {
  return sectionContaining(highlightedCategory(selectedCategory)).id;
}

bool SettingsViewState::selectSection(const std::string& id) {
  for (const auto& section : sections()) {
    if (section.id != id)
      continue;
    selectedCategory = section.categories.front();
    return true;
  }
  return false;
}

std::string SettingsViewState::appVersion(const std::optional<std::string>& buildVersion) {
  // An empty build version counts as absent.
  return buildVersion && !buildVersion->empty() ? *buildVersion : "2.1.0";
}

} // namespace orv
