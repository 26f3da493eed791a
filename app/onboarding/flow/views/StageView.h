#pragma once

#include "base/Clock.h"

#include <QSizeF>
#include <QWidget>

namespace orv {

// A view drawn at a fixed natural size and scaled to whatever size it is given (FittedStage
// sizes it). It reads time from the injected clock and is repainted by the shared frame timer
// only while visible and moving.
class StageView : public QWidget {
public:
  StageView(QSizeF natural, Clock& clock, QWidget* parent = nullptr);
  ~StageView() override;

  QSizeF natural() const { return natural_; }
  QSize sizeHint() const override { return natural_.toSize(); }
  // Draws the stage at its natural size in `frame` (natural() large) at the clock's now.
  virtual void paintStage(QPainter& painter, const QRectF& frame) = 0;
  // Whether the next frame differs from this one.
  virtual bool isMoving() const = 0;

protected:
  Clock& clock() const { return clock_; }
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QSizeF natural_;
  Clock& clock_;
};

} // namespace orv
