#pragma once

#include "base/Clock.h"

#include <QWidget>

namespace orv {

class OnbMtgStage;

// The after-meeting step's stage: the live transcript under the notch, the analysis, then the
// finished note, on a 19-s loop (the 15-s picture under reduce motion). One stage, and so one
// start, for as long as the scene lives. One element for assistive technology.
class OnboardingMeetingAfterScene : public QWidget {
  Q_OBJECT
public:
  static constexpr double loop = 19;
  static constexpr double staticT = 15;
  static constexpr const char* accessibilityLabel =
      "Preview: read the live transcript at the top centre of the screen, then get a note with "
      "a summary, tasks "
      "and prompts for Claude";

  explicit OnboardingMeetingAfterScene(Clock& clock, QWidget* parent = nullptr);

  OnbMtgStage* stage() const { return stage_; }
  // "Orvindle" while the note is up (6.6 s up to 18.5 s), "Google Chrome" otherwise.
  static QString appName(double t);

  QSize sizeHint() const override { return {560, 400}; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  OnbMtgStage* stage_ = nullptr;
};

} // namespace orv
