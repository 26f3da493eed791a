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

  void setText(const QString& text);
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
  QRectF textArea(double width) const;

  const Clock& clock_;
  QString text_;
  int run_;
  bool enabled_;
  std::optional<TimePoint> sweepStarted_;
  QTimer* frames_;
};

} // namespace orv
