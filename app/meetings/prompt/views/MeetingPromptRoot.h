#pragma once

#include "app/meetings/prompt/MeetingPromptModel.h"
#include "app/meetings/prompt/MeetingPromptPanel.h"
#include "base/Clock.h"

#include <QWidget>

namespace orv {

class MeetingNotchView;

// The prompt window's root view: the notch view of the model with the panel's callbacks,
// filling it.
class MeetingPromptRoot : public QWidget {
public:
  MeetingPromptRoot(MeetingPromptModel& model, MeetingPromptPanel::RootCallbacks callbacks,
                    Clock& clock, QWidget* parent = nullptr);
  MeetingNotchView* notch() const { return notch_; }

protected:
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  MeetingNotchView* notch_;
};

} // namespace orv
