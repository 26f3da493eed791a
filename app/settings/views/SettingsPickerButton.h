#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QString>

#include <string>

class QHBoxLayout;
class QLabel;

namespace orv {

// The button of a picker row: the current choice and a chevron on a rounded control-fill
// shape; the popover it opens is its owner's. For assistive technologies the popover is the
// button's last child, and the button says whether it is open.
class SettingsPickerButton : public QAbstractButton {
  Q_OBJECT
public:
  SettingsPickerButton(const QString& accessibleName, bool singleLine, QWidget* parent = nullptr);
  // The widest a one-line choice is drawn.
  static constexpr int maxChoiceWidth = 220;
  // Shows the choice and makes it the accessibility value.
  void setChoice(const QString& text, const QString& accessibleValue);
  QString choice() const;
  void setPopover(QWidget* popover) { popover_ = popover; }
  QWidget* popover() const { return popover_; }
  QSize sizeHint() const override;
  // A picker row: the symbol tile, the row's texts, flexible space of at least 8 points and the
  // button, 16 points apart; the button's parent is `owner`.
  static QHBoxLayout* pickerRow(const std::string& symbol, const std::string& title,
                                const std::string& description, SettingsPickerButton* button,
                                QWidget* owner);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QLabel* text_;
  QString choice_;
  QPointer<QWidget> popover_;
};

} // namespace orv
