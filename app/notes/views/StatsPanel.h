#pragma once

#include <QWidget>

namespace orv {

// The Insights screen's card background: a rounded rectangle (radius 14) in the card fill with
// a half-point border inside it.
class StatsPanel : public QWidget {
public:
  explicit StatsPanel(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
