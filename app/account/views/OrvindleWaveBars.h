#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace orv {

// The product's three-bar mark: capsules in the proportions of a 737-unit master drawing (bars
// 90 wide, gaps 31, the outer bars 531 tall), with at least 4-point bars and 2.5-point gaps.
class OrvindleWaveBars : public QWidget {
  Q_OBJECT
public:
  OrvindleWaveBars(double height, QColor color, QWidget* parent = nullptr);

  static double barWidth(double height);
  static double gap(double height);
  static double shortBarHeight(double height);
  static double markWidth(double height);
  // Draws the mark centred on `centre`.
  static void paint(QPainter& painter, QPointF centre, double height, const QColor& color);

  double barsHeight() const { return height_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  double height_;
  QColor color_;
};

} // namespace orv
