#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/dictation/take/DestinationBadge.h"

#include <QWidget>

class QPainter;
class QTimer;

namespace orv {

// The destination badge: the destination's icon and the tone label, 5 points apart, at its
// ideal width. It fades and grows in (from 90 %, anchored at its trailing edge) over 0.18 s
// the first time it is shown, and reads as one sentence to accessibility.
class DestinationBadgeView : public QWidget {
  Q_OBJECT
public:
  DestinationBadgeView(DestinationBadge::Style style, Clock& clock, QWidget* parent = nullptr);

  void setModel(const DestinationBadge::Model& model);
  const DestinationBadge::Model& model() const { return model_; }
  QSize sizeHint() const override;
  bool isShown() const { return shown_; }
  // Ends the entrance at once (for still pictures).
  void settle();

  // The badge itself, without its entrance, in `box` (icon at the left, centred vertically);
  // for views that draw it among their own parts.
  static void paintBadge(QPainter& painter, const QRectF& box, const DestinationBadge::Model& model,
                         DestinationBadge::Style style, bool dark);
  static double idealWidth(const DestinationBadge::Model& model, DestinationBadge::Style style);

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  DestinationBadge::Style style_;
  Clock& clock_;
  DestinationBadge::Model model_;
  bool shown_ = false;
  AnimatedValue appearance_{0};
  QTimer* frames_;
};

} // namespace orv
