#pragma once

#include <QObject>

class QPainter;
class QVariantAnimation;
class QWidget;

namespace orv {

// How a notice card comes into view: it fades in while it moves 8 points into place, on a
// spring (response 0.34, damping 0.62: a slight overshoot); with reduce motion it only fades,
// over 0.18 s. Repaints its host as it runs.
class NoticeCardEntrance : public QObject {
  Q_OBJECT
public:
  explicit NoticeCardEntrance(QWidget& host);
  void start(bool reduceMotion);
  // Back to before the entrance, for the next card.
  void reset();
  // Sets the painter's opacity and offset; `fromBelow` false enters from above.
  void apply(QPainter& painter, bool reduceMotion, bool fromBelow) const;

private:
  QWidget& host_;
  QVariantAnimation* animation_;
  double progress_ = 0;
};

} // namespace orv
