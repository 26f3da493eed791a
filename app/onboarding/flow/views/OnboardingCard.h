#pragma once

#include "app/dictation/take/AnimatedValue.h"

#include <QTimer>
#include <QWidget>

namespace orv {

class Clock;

// A page card: its content padded 14 on every side on the onboarding card style; selecting it
// changes only the border.
class OnboardingCard : public QWidget {
  Q_OBJECT
public:
  explicit OnboardingCard(bool isSelected = false, QWidget* parent = nullptr);
  bool isSelected() const { return isSelected_; }
  // With a clock the border moves to its new look along `curve`; else at once.
  void setSelected(bool on, Clock* animateOn = nullptr,
                   const TimingCurve& curve = TimingCurve::linear(0));
  // How selected the border is drawn now: 0 plain, 1 selected.
  double selectionAmount() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  bool isSelected_;
  Clock* clock_ = nullptr;
  AnimatedValue selection_;
  QTimer frames_;
};

} // namespace orv
