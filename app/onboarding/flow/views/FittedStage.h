#pragma once

#include <QSizeF>
#include <QWidget>

namespace orv {

class StageView;

// Shows a stage drawn for a fixed natural size in whatever space it is given: scaled by
// min(W / natural width, H / natural height, 1.4), never below 0.3, about the centre. Its
// layout inside never changes, only its scale; below 0.3 it overflows.
class FittedStage : public QWidget {
public:
  FittedStage(QSizeF natural, StageView* content, QWidget* parent = nullptr);

  static double scale(QSizeF natural, QSizeF available);
  // The content's frame inside `available`: natural size times the scale, centred.
  static QRectF contentFrame(QSizeF natural, QSizeF available);

  QSizeF natural() const { return natural_; }
  StageView* content() const { return content_; }
  QSize sizeHint() const override { return natural_.toSize(); }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QSizeF natural_;
  StageView* content_;
};

} // namespace orv
