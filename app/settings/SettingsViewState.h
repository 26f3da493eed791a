#pragma once

#include "app/settings/SettingsCategory.h"
#include "base/SettingsStore.h"

#include <optional>
#include <string>
#include <vector>

namespace orv {

// The state the settings pane's pages share, made afresh with each pane: the selected category
// and the flags and texts of the pages. The pane saves none of it; the pages write what they own.
struct SettingsViewState {
  SettingsCategory selectedCategory = SettingsCategory::general;
  bool showLogoutConfirmation = false;
  bool showPhotoOptions = false;
  std::optional<std::string> expandedFAQ;
  bool showHowItWorksCalendar = true;
  bool showHowItWorksContacts = true;
  bool showDeleteAccountConfirmation = false;
  std::string deleteConfirmationText;
  bool isDeletingAccount = false;
  std::string deleteAccountError;
  bool calendarPluginEnabled = false;
  bool emailPluginEnabled = false;
  bool showHowItWorksEmail = true;
  std::string selectedLanguage = "en";
  std::string languageSearch;
  bool showLanguagePicker = false;
  bool showMicrophonePicker = false;
  std::string pluginSection = "Calendar";
  bool contactsLocalEnabled = false;

  // The state of a new pane opened on `initialCategory`; categories without a page of their
  // own (the agent page) open General. `contactsAuthorized` is the platform's answer for the
  // contacts.
  static SettingsViewState make(SettingsCategory initialCategory,
                                const std::optional<std::string>& initialPluginSection,
                                const SettingsStore& store, bool contactsAuthorized = false);
  // The category that replaces one without a page when a pane opens on it.
  static SettingsCategory openedCategory(SettingsCategory requested);

  // The selector's sections, in order.
  static const std::vector<SettingsSection>& sections();
  // The category whose section is highlighted: the agent page counts as General.
  static SettingsCategory highlightedCategory(SettingsCategory category);
  // The first section holding the category; General when none does.
  static const SettingsSection& sectionContaining(SettingsCategory category);
  std::string selectedSectionId() const;
  // Opens the first category of the section with that id; false (nothing changes) for an
  // unknown id.
  bool selectSection(const std::string& id);

  // The version the header shows: the build's, else "2.1.0".
  static std::string appVersion(const std::optional<std::string>& buildVersion);
};

} // namespace orv
