#pragma once

#include <QAbstractButton>
#include <functional>

namespace orv {

// The dark secondary pill of the account forms: the title on the field fill with a faint
// outline, as wide as its content; dimmed while pressed.
class AuthSecondaryPillButton : public QAbstractButton {
  Q_OBJECT
public:
  AuthSecondaryPillButton(QString title, std::function<void()> action, QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::function<void()> action_;
};

} // namespace orv
