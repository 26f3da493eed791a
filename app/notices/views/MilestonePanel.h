#pragma once

#include "app/notices/MilestoneCelebrationController.h"
#include "platform/screens/ScreenRect.h"

#include <functional>

namespace orv {

class NotchPanel;
class MilestoneCelebrationView;

// The celebration's window: a 328 x 118 panel on top of everything that is never focused and
// lets every click through to the windows below, holding the card view.
class MilestonePanel {
public:
  MilestonePanel(MilestoneCelebrationModel& model, Clock& clock,
                 std::function<bool()> reduceMotion);
  ~MilestonePanel();

  void show(const ScreenRect& frame); // placed, alpha 1, in front, not activating
  void hide();
  bool isVisible() const;

  NotchPanel* panel() const { return panel_; }
  MilestoneCelebrationView* view() const { return view_; }

  // Makes the panel at the first celebration and gives the controller its show and hide.
  static void attach(MilestoneCelebrationController& controller, Clock& clock,
                     std::function<bool()> reduceMotion);

private:
  NotchPanel* panel_;
  MilestoneCelebrationView* view_;
};

} // namespace orv
