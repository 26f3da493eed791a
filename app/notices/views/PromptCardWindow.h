#pragma once

#include "app/notices/PillPromptController.h"

namespace orv {

class NotchMomentPanel;
class PillPromptView;

// The verification card's window on the X display: the notch's panel that may take the
// keyboard (real input focus, no grab: typing needs the input method), clickable only on the
// card, holding the card view. The window that had the focus gets it back when it goes.
class PromptCardWindow final : public PromptPanel {
public:
  PromptCardWindow(PillPromptController& controller, Executor& main, Clock& clock,
                   std::function<bool()> reduceMotion);
  ~PromptCardWindow() override;

  void setFrame(const ScreenRect& frame) override;
  bool isVisible() const override;
  void bringToFront() override;
  void fadeInAsKey(double seconds) override;
  void fadeOut(double seconds, std::function<void()> done) override;
  void orderOut() override;

  NotchMomentPanel* panel() const { return panel_; }
  PillPromptView* view() const { return view_; }

  static PillPromptController::PanelFactory factory(Executor& main, Clock& clock,
                                                    std::function<bool()> reduceMotion);

private:
  Clock& clock_;
  NotchMomentPanel* panel_;
  PillPromptView* view_;
};

} // namespace orv
