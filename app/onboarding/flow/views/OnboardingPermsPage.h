#pragma once

#include <QWidget>

namespace orv {

class OnboardingContainerModel;
class OnboardingPermissionRow;

// The permissions step's page: the Microphone and Accessibility rows and, outside a replay
// with a sign-in action, the sign-in prompt; 10 apart. It holds no state: refresh() shows the
// container's flags.
class OnboardingPermsPage : public QWidget {
  Q_OBJECT
public:
  explicit OnboardingPermsPage(OnboardingContainerModel& model, QWidget* parent = nullptr);
  void refresh();
  OnboardingPermissionRow* microphoneRow() const { return microphone_; }
  OnboardingPermissionRow* accessibilityRow() const { return accessibility_; }

private:
  OnboardingContainerModel& model_;
  OnboardingPermissionRow* microphone_;
  OnboardingPermissionRow* accessibility_;
};

} // namespace orv
