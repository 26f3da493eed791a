#pragma once

#include <QAbstractButton>

#include <functional>

namespace orv {

// The settings' close button: an "xmark" in a 28-point circle, pressed by Escape too.
class SettingsCloseButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit SettingsCloseButton(std::function<void()> action, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {28, 28}; }

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
