#pragma once

#include "app/onboarding/flow/views/OnboardingCard.h"

#include <functional>

class QLabel;
class QPushButton;

namespace orv {

// One permission on a card: icon tile, title and detail, and an "Allow" button that becomes an
// "Allowed" badge (and the card the selected one) once the permission is granted.
class OnboardingPermissionRow : public OnboardingCard {
  Q_OBJECT
public:
  OnboardingPermissionRow(const QString& symbol, const QString& title, const QString& detail,
                          std::function<void()> allow, QWidget* parent = nullptr);
  void setGranted(bool granted);
  bool isGranted() const { return isSelected(); }
  QPushButton* allowButton() const { return allow_; }
  QWidget* allowedBadge() const { return badge_; }

private:
  QPushButton* allow_;
  QWidget* badge_;
};

} // namespace orv
