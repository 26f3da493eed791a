/*
 * Shows which microphone is in use and lets the user pick another. The choice itself belongs to
 * the device manager: choose() hands it over, and refresh(), registered as an observer, rewrites
 * the button and the note from the manager's answers. Whether the list is open is kept in the
 * shared SettingsViewState. The destructor still calls the manager, which must therefore outlive
 * the row.
 */
#include "app/settings/views/MicrophoneRow.h"

#include "app/dictation/capture/AudioInputDeviceManager.h"
#include "app/dictation/take/views/Palette.h"
#include "app/settings/MicrophoneChoice.h"
#include "app/settings/SettingsViewState.h"
#include "app/settings/views/SettingsPickerButton.h"
#include "app/settings/views/SettingsPickerEntry.h"
#include "app/settings/views/SettingsPickerPopover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orv {

MicrophoneRow::MicrophoneRow(SettingsViewState& state, AudioInputDeviceManager& devices,
                             QWidget* parent)
    : QWidget(parent), state_(state), devices_(devices) {
  setObjectName("MicrophoneRow");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  button_ = new SettingsPickerButton("Microphone", true, this);
  connect(button_, &QAbstractButton::clicked, this, [this] { toggle(); });
  column->addLayout(SettingsPickerButton::pickerRow(
      "mic", "Microphone", "Which input Orvindle records from", button_, this));
  note_ = new QLabel(this);
  note_->setObjectName("microphoneNote");
  note_->setFont(Palette::font(11, QFont::Normal));
  note_->setWordWrap(true);
  note_->setStyleSheet(
      QString("color: %1")
          .arg(Palette::textSecondary.resolved(Palette::isDark(*this)).name(QColor::HexArgb)));
  column->addWidget(note_);
  popover_ = new SettingsPickerPopover(
      {"Microphone", "", "No microphones found",
       "Changing this affects the next recording. It never changes your computer's own input or "
       "output device."},
      320, 300, [this] { state_.showMicrophonePicker = false; }, this);
  popover_->attach(button_);
  // QPointer turns null once the row is gone, so a notification that arrives then does nothing.
  QPointer<MicrophoneRow> self(this);
  observer_ = devices_.observe([self] {
    if (self)
      self->refresh();
  });
  // Fills the button and the note for the first time. It also asks the popover whether it is
  // visible, so the popover has to exist by now.
  refresh();
}

MicrophoneRow::~MicrophoneRow() {
  devices_.stopObserving(observer_);
}

void MicrophoneRow::toggle() {
  // The devices are read again on each click, before the list is filled from them.
  devices_.refresh();
  state_.showMicrophonePicker = !state_.showMicrophonePicker;
  if (state_.showMicrophonePicker) {
    fillPopover();
    popover_->showBelow(button_);
  } else {
    popover_->hide();
  }
}

void MicrophoneRow::choose(const std::optional<std::string>& uid) {
  devices_.select(uid); // none removes the stored choice
  state_.showMicrophonePicker = false;
  popover_->hide();
}

void MicrophoneRow::refresh() {
  const QString label = QString::fromStdString(devices_.selectionLabel());
  button_->setChoice(label, label);
  const auto note = MicrophoneChoice::note(devices_);
  note_->setText(QString::fromStdString(note.value_or("")));
  note_->setVisible(note.has_value());
  // An open list is rebuilt to match the manager's devices. A closed one can wait, because
  // toggle() fills it before showing it.
  if (popover_->isVisible())
    fillPopover();
}

void MicrophoneRow::fillPopover() {
  std::vector<SettingsPickerEntry*> entries;
  const auto& systemDefault = devices_.systemDefaultDevice();
  // This entry is marked as chosen when no UID is stored. With a stored UID the mark goes to the
  // device that has it, and if that device is not in the list, no entry is marked. Without a
  // system default device the Bluetooth flag is simply false.
  auto* defaultEntry = new SettingsPickerEntry(
      {MicrophoneChoice::systemDefaultText(devices_), std::nullopt,
       systemDefault && systemDefault->isBluetooth, !devices_.selectedUID()});
  connect(defaultEntry, &QAbstractButton::clicked, this, [this] { choose(std::nullopt); });
  entries.push_back(defaultEntry);
  for (const auto& device : devices_.devices()) {
    auto* entry = new SettingsPickerEntry(
        {device.name, std::nullopt, device.isBluetooth, devices_.selectedUID() == device.uid});
    connect(entry, &QAbstractButton::clicked, this, [this, uid = device.uid] { choose(uid); });
    entries.push_back(entry);
  }
  // The flag is taken from the devices because entries already holds the system default and is
  // never empty.
  popover_->setEntries(entries, devices_.devices().empty());
}

} // namespace orv
