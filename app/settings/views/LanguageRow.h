#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;

namespace orv {

class SettingsPickerButton;
class SettingsPickerPopover;
class SettingsStore;
struct SettingsViewState;

// The transcription-language row of the General page: the current language on a button that
// opens the searchable language list; a choice is stored under "transcriptionLanguage". Under
// it, what the chosen language needs that is not there (the speech model), when anything.
class LanguageRow : public QWidget {
  Q_OBJECT
public:
  using LanguageNote = std::function<std::optional<std::string>(const std::string& code)>;
  LanguageRow(SettingsViewState& state, SettingsStore& settings, LanguageNote note = {},
              QWidget* parent = nullptr);

  SettingsPickerButton* button() const { return button_; }
  QLabel* noteLabel() const { return note_; }
  SettingsPickerPopover* popover() const { return popover_; }

private:
  void toggle();
  void choose(const std::string& code);
  void showChoice();
  void fillPopover();

  SettingsViewState& state_;
  SettingsStore& settings_;
  SettingsPickerButton* button_;
  SettingsPickerPopover* popover_;
  LanguageNote languageNote_;
  QLabel* note_;
};

} // namespace orv
