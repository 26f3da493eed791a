#pragma once

#include <QAbstractButton>

namespace orv {

// A small switch-style toggle tinted with the accent colour; its title is the row's.
class SettingsToggle : public QAbstractButton {
  Q_OBJECT
public:
  SettingsToggle(const QString& accessibleName, bool on, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {32, 18}; }

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
