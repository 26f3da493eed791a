#pragma once

#include <QWidget>

#include <string>

namespace orv {

class SettingsPickerButton;
class SettingsPickerPopover;
class SettingsStore;
struct SettingsViewState;

// The transcription-language row of the General page: the current language on a button that
// opens the searchable language list; a choice is stored under "transcriptionLanguage".
class LanguageRow : public QWidget {
  Q_OBJECT
public:
  LanguageRow(SettingsViewState& state, SettingsStore& settings, QWidget* parent = nullptr);

  SettingsPickerButton* button() const { return button_; }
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
};

} // namespace orv
