#pragma once

#include "base/Clock.h"

#include <QColor>
#include <QPushButton>

namespace orv {

class ProgressSpinner;

// A button of the verification card that shows a small spinner before its title while its
// request runs.
class PromptButton : public QPushButton {
  Q_OBJECT
public:
  PromptButton(const QString& title, Clock& clock, QWidget* parent = nullptr);
  // The spinner sits `spinnerLeft` from the left edge, in room the style sheet leaves for it.
  void setBusy(bool busy, const QColor& spinnerColour, double spinnerLeft);
  bool isBusy() const { return busy_; }
  static constexpr int spinnerRoom = 16 + 5;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  ProgressSpinner* spinner_;
  bool busy_ = false;
  QColor spinnerColour_;
  double spinnerLeft_ = 0;
};

} // namespace orv
