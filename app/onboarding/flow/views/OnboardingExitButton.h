#pragma once

#include <QAbstractButton>

namespace orv {

// "Exit replay" with its cross on a dark capsule, for the top-right corner of the onboarding.
class OnboardingExitButton : public QAbstractButton {
  Q_OBJECT
public:
  explicit OnboardingExitButton(QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};

} // namespace orv
