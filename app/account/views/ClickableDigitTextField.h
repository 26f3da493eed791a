#pragma once

#include <QLineEdit>
#include <functional>

namespace orv {

// The line edit of one code box: a click first runs `onTap`, then the usual handling. Backspace
// goes to `deleteBackward` first, which tells whether it handled it.
class ClickableDigitTextField : public QLineEdit {
  Q_OBJECT
public:
  explicit ClickableDigitTextField(QWidget* parent = nullptr);

  std::function<void()> onTap;
  std::function<bool()> deleteBackward;

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

} // namespace orv
