#pragma once

#include <QAbstractButton>

class QLabel;

namespace orv {

// The button of a picker row: the current choice and a chevron on a rounded control-fill
// shape; the popover it opens is its owner's.
class SettingsPickerButton : public QAbstractButton {
  Q_OBJECT
public:
  SettingsPickerButton(const QString& accessibleName, bool singleLine, QWidget* parent = nullptr);
  // Shows the choice and makes it the accessibility value.
  void setChoice(const QString& text, const QString& accessibleValue);
  QString choice() const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QLabel* text_;
};

} // namespace orv
