#pragma once

#include <QWidget>

#include <functional>

namespace orv {

// Black at 50 % over the whole screen behind an overlay; a click on it runs `onClick`.
class RecordingDimmingLayer : public QWidget {
public:
  explicit RecordingDimmingLayer(std::function<void()> onClick, QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  std::function<void()> onClick_;
};

} // namespace orv
