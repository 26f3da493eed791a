#pragma once

#include "app/styles/OnboardingStylePreset.h"
#include "app/styles/PersonStyle.h"
#include "app/styles/StyleApp.h"
#include "app/styles/WhatsAppExportFiles.h"
#include "app/styles/views/ExportPick.h"
#include "base/Signal.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {

class PersonStyleStore;
class SettingsStore;

// The Styles tab's state and actions without any widget: which sheet, confirmation or alert is
// up, the row choices and what each control writes to the person-style store and the settings
// records. `changed` tells the tab to redraw; the rows are rebuilt when `revision` moves.
class StylesSettingsModel {
public:
  StylesSettingsModel(SettingsStore& defaults, PersonStyleStore& store);

  // --- State (the tab shows a sheet, the confirmation or the alert while its field is set) ---
  std::optional<ExportPick> exportSenders;
  std::optional<std::string> importError;
  std::optional<PersonStyle> pasteTarget;
  std::optional<PersonStyle> tryTarget;
  std::optional<PersonStyle> removing;
  bool addingPerson = false;
  bool dropTargeted = false;
  int revision = 0;
  // The shared style model's last known unavailability (nothing: usable or not yet asked).
  std::optional<std::string> unavailableReason;
  Signal<> changed;

  // --- Actions ---
  void learnFromExport(const ExportPick& pick, const std::vector<std::string>& names);
  void addAppStyle(const StyleApp& app, const std::string& text);
  void addPastedMessage(const PersonStyle& person, const std::string& text);
  void choosePreset(const StyleApp& app, OnboardingStylePreset preset);
  void choosePersonStyle(const StyleApp& app, const PersonStyle& person);
  void learnNewStyle(const StyleApp& app);
  // "Remove" in the confirmation; nothing when `removing` was cleared meanwhile.
  void confirmRemoval();
  // Sets one presentation field (or clears it) and announces the change.
  template <class Field, class Value> void set(Field& field, Value value) {
    field = std::move(value);
    changed.notify();
  }
  // The end of an import: the pick to choose senders from, or the alert's text.
  void
  finishImport(std::variant<WhatsAppExportParser::Import, WhatsAppExportParser::ImportError> result,
               const std::string& fileName);

  // --- What the rows and cards show ---
  struct RowStyle {
    std::optional<PersonStyle> person;
    OnboardingStylePreset preset = OnboardingStylePreset::professional;
    // The chip's text: the person style's name + " style", else the preset's label.
    std::string chipText() const;
  };
  std::vector<StyleApp> apps() const;
  std::vector<PersonStyle> people() const;
  // Worked out from the application's first key only.
  RowStyle currentStyle(const StyleApp& app) const;
  // "Learn a <name> style…", unless a person style's name matches the application's.
  std::optional<std::string> learnEntry(const StyleApp& app) const;
  // Trimmed, and without a trailing " web" in any letter case.
  static std::string normalisedName(const std::string& name);
  static std::string sampleCountsText(const PersonStyle& person);
  // "Try it" is usable: the style has samples and the model is not known to be unavailable.
  bool canTry(const PersonStyle& person) const;

  SettingsStore& defaults() { return defaults_; }
  PersonStyleStore& store() { return store_; }

private:
  void bump();

  SettingsStore& defaults_;
  PersonStyleStore& store_;
};

} // namespace orv
