#pragma once

#include "app/dictation/panel/TakeMoments.h"

#include <memory>

namespace orv {

class NotchMomentController;
class Screens;

// The application's notch moments: the moment controller on the X display, made on first use
// (it needs the running GUI application) and installed as the shared one.
class NotchTakeMoments final : public TakeMoments {
public:
  NotchTakeMoments();
  ~NotchTakeMoments() override;
  NotchMomentController& controller();
  // The menu's and the settings' way in: a fresh teach card; a pending not-you offer stays.
  void openTeach();

  void checkStreak() override;
  void armNotYou(std::function<void()> undo, double window) override;
  void clearNotYou() override;
  void showTeach() override;

private:
  std::unique_ptr<Screens> screens_;
  std::unique_ptr<NotchMomentController> controller_;
};

} // namespace orv
