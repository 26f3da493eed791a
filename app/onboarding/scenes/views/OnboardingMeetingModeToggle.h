#pragma once

#include "app/onboarding/scenes/OnboardingMeetingMode.h"
#include "base/Binding.h"

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace orv {

// The meeting page's two-segment switch, "Meet or Zoom" and "In the room", bound two ways to
// the container's meeting mode: the bound mode's pill is lime with black text, the other clear
// in the secondary colour; tapping a pill sets the mode. Each segment is a checkable button
// for assistive technology, checked when selected.
class OnboardingMeetingModeToggle : public QWidget {
  Q_OBJECT
public:
  explicit OnboardingMeetingModeToggle(Binding<OnboardingMeetingMode> mode,
                                       QWidget* parent = nullptr);
  ~OnboardingMeetingModeToggle() override;

  OnboardingMeetingMode mode() const { return mode_.get(); }
  QAbstractButton* segment(OnboardingMeetingMode mode) const;
  // Drawn in the palette's dark values (the onboarding) or its light ones.
  void setDarkAppearance(bool dark);
  bool darkAppearance() const { return dark_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  class Segment;
  void refresh();

  Binding<OnboardingMeetingMode> mode_;
  std::vector<Segment*> segments_;
  Signal<>::Connection changedConnection_ = 0;
  bool dark_ = true;
};

} // namespace orv
