#pragma once

#include <QWidget>

#include <optional>
#include <string>

class QLabel;

namespace orv {

class AudioInputDeviceManager;
class SettingsPickerButton;
class SettingsPickerPopover;
struct SettingsViewState;

// The microphone row of the General page: the current choice on a button that opens the list of
// microphones, and the note when the chosen one is missing or a Bluetooth input is in use. It
// follows the shared device manager while it lives.
class MicrophoneRow : public QWidget {
  Q_OBJECT
public:
  MicrophoneRow(SettingsViewState& state, AudioInputDeviceManager& devices,
                QWidget* parent = nullptr);
  ~MicrophoneRow() override;

  SettingsPickerButton* button() const { return button_; }
  SettingsPickerPopover* popover() const { return popover_; }
  QLabel* note() const { return note_; }

private:
  void toggle();
  void choose(const std::optional<std::string>& uid);
  void refresh();
  void fillPopover();

  SettingsViewState& state_;
  AudioInputDeviceManager& devices_;
  SettingsPickerButton* button_;
  SettingsPickerPopover* popover_;
  QLabel* note_;
  int observer_ = 0;
};

} // namespace orv
