#pragma once

#include <QLineEdit>
#include <QWidget>

namespace orv {

// An input box of the account step's e-mail form: a borderless line edit (masked when secure)
// over a painted placeholder, on a rounded box whose outline turns accent while the box is the
// form's focus. A click anywhere in the box, or the line edit taking the keyboard focus, asks
// for the focus; the screen decides. The line edit is named "<objectName>.edit".
class SignupInputBox : public QWidget {
  Q_OBJECT
public:
  static constexpr double boxHeight = 40;
  static constexpr double boxRadius = 11;

  SignupInputBox(const QString& placeholder, bool isSecure, QWidget* parent = nullptr);
  QLineEdit* lineEdit() const { return edit_; }
  // Shows the focus outline and holds the keyboard focus exactly while `on`.
  void setFocused(bool on);
  bool isFocused() const { return focused_; }

signals:
  void focusRequested();
  // The line edit lost the keyboard focus inside the window (not to another window).
  void focusLost();
  void returnPressed();
  void textEdited(const QString& text);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QString placeholder_;
  QLineEdit* edit_;
  bool focused_ = false;
};

} // namespace orv
