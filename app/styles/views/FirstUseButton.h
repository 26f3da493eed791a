#pragma once

#include <QAbstractButton>

#include <functional>
#include <string>

namespace orv {

// A button of the first-use card: its title in 14-point semibold on a capsule; the primary one
// black on lime, the others white on white at 10 %. Never takes the keyboard focus, so Return
// stays the card's own.
class FirstUseButton : public QAbstractButton {
  Q_OBJECT
public:
  FirstUseButton(std::string title, bool primary, std::function<void()> action,
                 QWidget* parent = nullptr);
  const std::string& title() const { return title_; }
  bool primary() const { return primary_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  std::string title_;
  bool primary_;
};

} // namespace orv
