#pragma once

#include "app/onboarding/flow/PillProgressBar.h"

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace orv {

// The thin capsule bar that fills by itself along PillProgressBar's curve: a `track` capsule
// with the accent fill from the leading edge, `height` thick, as wide as it is given. Shown,
// it starts from empty; turning active restarts it, turning inactive freezes it. Repainted by
// the shared frame timer while visible and filling; hidden from accessibility.
class PillProgressBarView : public QWidget {
public:
  PillProgressBarView(bool isActive, double height, QColor track, Clock& clock,
                      QWidget* parent = nullptr);
  ~PillProgressBarView() override;

  void setActive(bool active);
  const PillProgressBar& bar() const { return bar_; }
  QSize sizeHint() const override;

  // The bar in `frame` (vertically centred) at fill fraction `fill`; the accent's dark
  // appearance value is the light lime, its light one the darker green.
  static void paintFill(QPainter& painter, const QRectF& frame, double fill, double height,
                        const QColor& track, bool dark = true);
  // The bar `activeSeconds` after it started, for views that keep their own start time.
  static void paint(QPainter& painter, const QRectF& frame, double activeSeconds, double height,
                    const QColor& track) {
    paintFill(painter, frame, PillProgressBar::progress(activeSeconds), height, track);
  }

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  double height_;
  QColor track_;
  Clock& clock_;
  PillProgressBar bar_;
};

} // namespace orv
