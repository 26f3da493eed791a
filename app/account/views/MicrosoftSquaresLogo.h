#pragma once

#include <QWidget>

class QPainter;

namespace orv {

// The Microsoft mark of the provider button: four 8-point squares, 1.5 points apart, centred
// in a 17.5-point frame.
class MicrosoftSquaresLogo : public QWidget {
  Q_OBJECT
public:
  explicit MicrosoftSquaresLogo(QWidget* parent = nullptr);

  static constexpr double frame = 17.5;
  static constexpr double square = 8;
  static constexpr double gap = 1.5;

  QSize sizeHint() const override;
  // Draws the 17.5-point mark with its top-left corner at `origin`.
  static void paint(QPainter& painter, QPointF origin);

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
