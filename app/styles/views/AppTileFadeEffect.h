#pragma once

#include <QGraphicsEffect>

namespace orv {

// Draws a widget faded and scaled about the middle of its top edge: the open panel growing from
// 0.98 of its size as it appears, and shrinking back as it goes.
class AppTileFadeEffect : public QGraphicsEffect {
public:
  explicit AppTileFadeEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

  void setState(double opacity, double scale);
  double opacity() const { return opacity_; }
  double scale() const { return scale_; }

protected:
  void draw(QPainter* painter) override;

private:
  double opacity_ = 1;
  double scale_ = 1;
};

} // namespace orv
