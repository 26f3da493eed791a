#pragma once

#include "app/meetings/prompt/MeetingPromptPanel.h"
#include "app/notch/views/NotchPanel.h"

#include <cstdint>

namespace orv {

class MeetingPanelContainer;
class MeetingPromptRoot;
class NotchMomentHostingView;

// The meeting prompt's window on the X display: an override-redirect panel over the notch, on
// top of the desktop's panels, transparent outside what it draws and click-through outside the
// interactive rectangle. It never takes the keyboard when shown; a click on it, or a preview,
// gives it the input focus so Return and Escape answer, and the window that had the focus gets
// it back when it is ordered out.
class MeetingPromptWindow : public NotchPanel, public MeetingPromptPanel::Window {
public:
  MeetingPromptWindow(MeetingPromptModel& model, MeetingPromptPanel::RootCallbacks callbacks,
                      Clock& clock);
  ~MeetingPromptWindow() override;
  static MeetingPromptPanel::WindowFactory factory(Clock& clock);

  ScreenRect frame() const override { return screenFrame(); }
  void setFrame(const ScreenRect& frame) override;
  void setInteractiveRect(const ScreenRect& rect) override;
  ScreenRect interactiveRect() const override;
  bool isVisible() const override { return QWidget::isVisible(); }
  double alpha() const override { return TransparentPanel::alpha(); }
  void setAlpha(double alpha, bool animated) override;
  bool ignoresMouse() const override { return ignoresMouse_; }
  void setIgnoresMouse(bool ignores) override;
  void orderFront(bool makeKey) override;
  void orderOut() override;

  MeetingPanelContainer* container() const { return container_; }
  MeetingPromptRoot* root() const { return root_; }
  // Takes the input focus, remembering who had it.
  void makeKey();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  Clock& clock_;
  MeetingPanelContainer* container_;
  MeetingPromptRoot* root_;
  NotchMomentHostingView* hosting_;
  bool ignoresMouse_ = false;
  uint64_t focusBefore_ = 0;
};

} // namespace orv
