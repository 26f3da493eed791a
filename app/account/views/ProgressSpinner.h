#pragma once

#include "base/Clock.h"

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QTimer>

class QPainter;
class QWidget;

namespace orv {

// The small circular progress indicator of the account buttons: an arc turning once a second
// on the given clock. With reduce motion on, the arc stands still.
class ProgressSpinner : public QObject {
  Q_OBJECT
public:
  static constexpr double size = 16;

  ProgressSpinner(QWidget& host, Clock& clock = Clock::system());
  // Repaints the host while `on`.
  void setRunning(bool on);
  bool isRunning() const { return timer_.isActive(); }
  void paint(QPainter& painter, const QRectF& box, const QColor& color) const;

private:
  QWidget& host_;
  Clock& clock_;
  QTimer timer_;
};

} // namespace orv
