#pragma once

#include <QAbstractButton>

#include <optional>
#include <string>

class QLabel;

namespace orv {

// One entry of a picker's popover, clickable over its whole padded area: its text, an optional
// secondary text and Bluetooth symbol, and the accent checkmark when it is the current choice.
// It takes the keyboard focus, shown as a soft accent fill behind it.
class SettingsPickerEntry : public QAbstractButton {
  Q_OBJECT
public:
  struct Look {
    std::string text;
    std::optional<std::string> secondary; // shown in parentheses
    bool bluetooth = false;
    bool checked = false;
  };
  explicit SettingsPickerEntry(const Look& look, QWidget* parent = nullptr);
  const Look& look() const { return look_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Look look_;
};

} // namespace orv
