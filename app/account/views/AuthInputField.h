#pragma once

#include <QLineEdit>
#include <QWidget>

namespace orv {

// A titled input box of the account screens: the title, then a 44-point rounded box holding a
// borderless line edit (masked when secure) over a painted placeholder. The outline turns
// accent while the box has focus. The line edit is named "<objectName>.edit".
class AuthInputField : public QWidget {
  Q_OBJECT
public:
  static constexpr double boxHeight = 44;
  static constexpr double titleGap = 6;

  AuthInputField(QString title, QString placeholder, bool isSecure, QWidget* parent = nullptr);

  QString text() const { return edit_->text(); }
  void setText(const QString& text);
  bool isFocused() const { return isFocused_; }
  QLineEdit* lineEdit() const { return edit_; }
  QRectF boxRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

signals:
  void textChanged(const QString& text);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  double titleHeight() const;

  QString title_;
  QString placeholder_;
  QLineEdit* edit_;
  bool isFocused_ = false;
};

} // namespace orv
