#include "app/styles/views/StylesSettingsModel.h"

#include "app/dictation/destination/AppStyleGuide.h"
#include "app/styles/FirstUseStyle.h"
#include "app/styles/PersonStyleStore.h"
#include "base/Crypto.h"
#include "base/UnicodeText.h"

namespace orv {

StylesSettingsModel::StylesSettingsModel(SettingsStore& defaults, PersonStyleStore& store)
    : defaults_(defaults), store_(store) {}

void StylesSettingsModel::bump() {
  ++revision;
  changed.notify();
}

void StylesSettingsModel::learnFromExport(const ExportPick& pick,
                                          const std::vector<std::string>& names) {
  std::vector<std::string> texts;
  for (const auto& message : pick.messages)
    if (std::find(names.begin(), names.end(), message.sender) != names.end())
      texts.push_back(message.text);
  const StyleApp& whatsApp = StyleApp::builtIn().front();
  PersonStyle style = store_.findOrCreateAppStyle(whatsApp.ids, whatsApp.name);
  if (!texts.empty())
    store_.addSamples(texts, PersonStyle::Sample::Source::export_, style.id);
  FirstUseStyle::markExplicitPick(whatsApp.ids, defaults_);
  bump();
}

void StylesSettingsModel::addAppStyle(const StyleApp& app, const std::string& text) {
  PersonStyle style = store_.findOrCreateAppStyle(app.ids, app.name);
  // Untrimmed test: a spaces-only text reaches the store, which skips it as empty.
  if (!text.empty())
    store_.addSamples({text}, PersonStyle::Sample::Source::pasted, style.id);
  FirstUseStyle::markExplicitPick(app.ids, defaults_);
  addingPerson = false;
  bump();
}

void StylesSettingsModel::addPastedMessage(const PersonStyle& person, const std::string& text) {
  store_.addSamples({text}, PersonStyle::Sample::Source::pasted, person.id);
  pasteTarget.reset();
  changed.notify();
}

void StylesSettingsModel::choosePreset(const StyleApp& app, OnboardingStylePreset preset) {
  store_.setStyleForApps(std::nullopt, app.ids);
  for (const auto& key : app.ids)
    AppStyleGuide::setTone(OnboardingStylePresets::tone(preset), key, defaults_);
  FirstUseStyle::markExplicitPick(app.ids, defaults_);
  bump();
}

void StylesSettingsModel::choosePersonStyle(const StyleApp& app, const PersonStyle& person) {
  store_.setStyleForApps(person.id, app.ids);
  bump();
}

void StylesSettingsModel::learnNewStyle(const StyleApp& app) {
  pasteTarget = store_.findOrCreateAppStyle(app.ids, app.name);
  FirstUseStyle::markExplicitPick(app.ids, defaults_);
  bump();
}

void StylesSettingsModel::confirmRemoval() {
  if (removing)
    store_.remove(removing->id);
  removing.reset();
  changed.notify();
}

void StylesSettingsModel::finishImport(
    std::variant<WhatsAppExportParser::Import, WhatsAppExportParser::ImportError> result,
    const std::string& fileName) {
  if (auto* error = std::get_if<WhatsAppExportParser::ImportError>(&result)) {
    importError = WhatsAppExportParser::description(*error);
  } else {
    auto& import = std::get<WhatsAppExportParser::Import>(result);
    exportSenders = ExportPick{Crypto::randomUUID(), fileName, std::move(import.messages),
                               std::move(import.senders)};
  }
  changed.notify();
}

std::string StylesSettingsModel::RowStyle::chipText() const {
  return person ? person->name + " style" : OnboardingStylePresets::title(preset);
}

std::vector<StyleApp> StylesSettingsModel::apps() const {
  return StyleApp::all(defaults_);
}

std::vector<PersonStyle> StylesSettingsModel::people() const {
  return store_.people();
}

StylesSettingsModel::RowStyle StylesSettingsModel::currentStyle(const StyleApp& app) const {
  RowStyle row;
  if (auto id = store_.styleIDForApp(app.id()))
    for (const auto& person : store_.people())
      if (person.id == *id) {
        row.person = person;
        break;
      }
  AppStyleGuide::Tone tone = AppStyleGuide::tone(app.id(), defaults_);
  row.preset = OnboardingStylePreset::briefMate; // stands in for `direct`, which has no preset
  for (auto preset : OnboardingStylePresets::all())
    if (OnboardingStylePresets::tone(preset) == tone) {
      row.preset = preset;
      break;
    }
  return row;
}

std::string StylesSettingsModel::normalisedName(const std::string& name) {
  std::string trimmed = UnicodeText::trimmedWhitespaceAndNewlines(name);
  if (trimmed.size() >= 4 && UnicodeText::lowercased(trimmed.substr(trimmed.size() - 4)) == " web")
    trimmed.resize(trimmed.size() - 4);
  return trimmed;
}

std::optional<std::string> StylesSettingsModel::learnEntry(const StyleApp& app) const {
  const std::string own = normalisedName(app.name);
  for (const auto& person : store_.people())
    if (normalisedName(person.name) == own)
      return std::nullopt;
  return "Learn a " + app.name + " style\u2026";
}

std::string StylesSettingsModel::sampleCountsText(const PersonStyle& person) {
  const int exports = person.exportSampleCount();
  const int pasted = person.pastedSampleCount();
  std::string text;
  if (exports >= 1)
    text = exports == 1 ? "1 message from a WhatsApp export"
                        : std::to_string(exports) + " messages from a WhatsApp export";
  if (pasted >= 1)
    text += (text.empty() ? "" : ", ") + std::to_string(pasted) + " pasted";
  return text.empty() ? "No messages yet" : text;
}

bool StylesSettingsModel::canTry(const PersonStyle& person) const {
  return !person.samples.empty() && !unavailableReason;
}

} // namespace orv
