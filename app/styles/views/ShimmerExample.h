#pragma once

#include "base/Clock.h"

#include <QWidget>

#include <optional>

class QTimer;

namespace orv {

// An example sentence in a rounded box; each change of `run` sweeps a green highlight across
// its letters once (0.85 s), unless disabled (reduce motion). The sweep's position is a function
// of the injected clock alone.
class ShimmerExample : public QWidget {
  Q_OBJECT
public:
  ShimmerExample(const Clock& clock, QString text, int run, bool enabled,
                 QWidget* parent = nullptr);

  // A new text cross-fades in over 0.18 s (ease-in-out), also under reduce motion.
  void setText(const QString& text);
  static constexpr double textChangeSeconds = 0.18;
  // How far the last text change has gone, 0 to 1 on its curve; 1 when none is running.
  double textChange() const;
  QString text() const { return text_; }
  // A changed value starts one sweep.
  void setRun(int run);
  int run() const { return run_; }
  bool isEnabled() const { return enabled_; }
  // The band's leading edge in widths of the text: -1 before any sweep, rising to 2 over one.
  double sweep() const;
  // The sweep `elapsedSeconds` after it started: -1 to 2 on an ease-in-out curve of 0.85 s.
  static double sweepAt(double elapsedSeconds);

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void startSweep();
  void drawText(QPainter& p, const QRectF& area, const QString& text, double opacity) const;
  QRectF textArea(double width) const;

  const Clock& clock_;
  QString text_;
  int run_;
  bool enabled_;
  std::optional<TimePoint> sweepStarted_;
  QString previousText_;
  std::optional<TimePoint> textChangedAt_;
  QTimer* frames_;
};

} // namespace orv
