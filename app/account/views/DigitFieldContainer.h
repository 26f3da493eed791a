#pragma once

#include <QWidget>

namespace orv {

class ClickableDigitTextField;

// One code box: a 48 x 56 rounded box holding its text field, 32 high and inset 4 on each side.
// Its border, fill and digit colours are the palette's separator, control background and text
// roles, so they follow the light and dark appearance.
class DigitFieldContainer : public QWidget {
  Q_OBJECT
public:
  static constexpr int boxWidth = 48;
  static constexpr int boxHeight = 56;

  explicit DigitFieldContainer(QWidget* parent = nullptr);

  ClickableDigitTextField* textField() const { return textField_; }
  QColor borderColor() const;
  QColor fillColor() const;
  QColor digitColor() const;

  QSize sizeHint() const override { return {boxWidth, boxHeight}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void applyColors();

  ClickableDigitTextField* textField_;
};

} // namespace orv
