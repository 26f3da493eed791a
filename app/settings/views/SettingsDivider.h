#pragma once

#include <QWidget>

namespace orv {

// A half-point hairline across a card, starting 16 points in from the leading edge.
class SettingsDivider : public QWidget {
  Q_OBJECT
public:
  explicit SettingsDivider(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
