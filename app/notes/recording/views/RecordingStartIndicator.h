#pragma once

#include <QWidget>

class QTimer;

namespace orv {

// The starting face's 100-point accent circle with a turning progress arc in its middle.
class RecordingStartIndicator : public QWidget {
public:
  explicit RecordingStartIndicator(QWidget* parent = nullptr);

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QTimer* spin_;
  int angle_ = 0;
};

} // namespace orv
