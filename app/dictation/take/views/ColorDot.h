#pragma once

#include <QColor>
#include <QWidget>

namespace orv {

// A filled dot of one colour, resting on the bottom edge of its widget (a widget taller than the
// dot puts it on a text's baseline).
class ColorDot : public QWidget {
  Q_OBJECT
public:
  // `height` 0: as high as the dot.
  explicit ColorDot(double diameter, int height = 0, QWidget* parent = nullptr);

  QColor color() const { return color_; }
  void setColor(const QColor& color);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  double diameter_;
  QColor color_;
};

} // namespace orv
