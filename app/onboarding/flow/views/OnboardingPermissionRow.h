#pragma once

#include "app/onboarding/flow/views/OnboardingCard.h"

#include <functional>

class QLabel;
class QPushButton;

namespace orv {

class Clock;

// One permission on a card: icon tile, title and detail, and an "Allow" button that becomes an
// "Allowed" badge (and the card the selected one) once the permission is granted.
class OnboardingPermissionRow : public OnboardingCard {
  Q_OBJECT
public:
  OnboardingPermissionRow(const QString& symbol, const QString& title, const QString& detail,
                          std::function<void()> allow, QWidget* parent = nullptr);
  // With a clock, a change fades the trailing control out and the new one in (0.2 s ease-out).
  void setGranted(bool granted, Clock* animateOn = nullptr);
  bool isGranted() const { return isSelected(); }
  QPushButton* allowButton() const { return allow_; }
  QWidget* allowedBadge() const { return badge_; }

private:
  QPushButton* allow_;
  QWidget* badge_;
};

} // namespace orv
