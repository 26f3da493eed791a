#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/meetings/panel/MeetingAnalysisSteps.h"
#include "base/Clock.h"
#include "base/Signal.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace orv {

class MeetingLiveModel;

// The checklist of the five analysis steps of a meeting being finished, each pending, running,
// done or skipped, with the connection note when the backend is offline. It follows the live
// model's phase, backend status and finishing progress; `compact` draws it tighter for the
// notch. A frame timer runs only while a step is running or a state change is animating.
class MeetingAnalysisStepsView : public QWidget {
public:
  using StepState = MeetingAnalysisSteps::StepState;
  using Step = MeetingAnalysisSteps::Step;

  MeetingAnalysisStepsView(std::shared_ptr<MeetingLiveModel> model, bool compact, Clock& clock,
                           QWidget* parent = nullptr);
  ~MeetingAnalysisStepsView() override;

  static std::vector<Step> steps(MeetingSessionPhase phase, MeetingBackendStatus backendStatus,
                                 double progress) {
    return MeetingAnalysisSteps::steps(phase, backendStatus, progress);
  }
  static int completedStepCount(MeetingSessionPhase phase, MeetingBackendStatus backendStatus,
                                double progress) {
    return MeetingAnalysisSteps::completedStepCount(phase, backendStatus, progress);
  }

  const std::vector<Step>& shownSteps() const { return steps_; }
  bool showsConnectionNote() const;
  bool compact() const { return compact_; }
  QSize sizeHint() const override;
  // The height the list needs: its rows and, when shown, the note.
  int neededHeight() const;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  void refresh();
  void ensureTicking();
  double rowHeight() const { return 16; }
  double spacing() const { return compact_ ? 8 : 12; }

  std::shared_ptr<MeetingLiveModel> model_;
  bool compact_;
  Clock& clock_;
  std::vector<Step> steps_;
  std::vector<AnimatedValue> doneness_; // 1 while a step is done: its check mark's scale
  std::vector<Signal<>::Connection> connections_;
  QTimer frames_;
};

} // namespace orv
