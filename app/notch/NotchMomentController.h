#pragma once

#include "app/notch/NotchMoment.h"
#include "app/notch/NotchMomentModel.h"
#include "base/Clock.h"
#include "base/Executor.h"
#include "base/NotificationCenter.h"
#include "platform/screens/Screens.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class SettingsStore;

// Opens and closes the short moments that drop out of the notch when no take is on screen:
// counts the daily streak, offers the not-you card once the take's pill has gone, and runs the
// teach card. One panel is built by the first show and reused. Main thread only; every delayed
// step runs on the main executor and does nothing once the controller is gone.
class NotchMomentController {
public:
  using Moment = NotchMoment;
  static constexpr double panelWidth = 500;
  static constexpr double panelExtraHeight = 330;
  static constexpr double fallbackNotchWidth = 185;
  static constexpr const char* lastDayKey = "dictationStreak.lastDay";
  static constexpr const char* countKey = "dictationStreak.count";

  // The window that carries the cards.
  class Panel {
  public:
    virtual ~Panel() = default;
    virtual void setFrame(const ScreenRect& frame) = 0;
    // The card hangs from the top centre; with input, only the card takes clicks.
    virtual void setCardSize(NotchMoment::Size size) = 0;
    virtual void setAllowsKey(bool allows) = 0;
    virtual void setIgnoresMouse(bool ignores) = 0;
    virtual bool isVisible() const = 0;
    // On top without activating; `takeFocus` gives it the keyboard until orderOut.
    virtual void orderFront(bool takeFocus) = 0;
    virtual void orderOut() = 0;
  };
  using PanelFactory = std::function<std::shared_ptr<Panel>(NotchMomentController&)>;

  struct Environment {
    Screens& screens;
    Executor& main;
    Clock& clock;
    NotificationCenter& notifications;
    SettingsStore& settings;
    Executor& reader;
    std::shared_ptr<VoiceSampleImporter> importer;
    PanelFactory makePanel;
    std::function<bool()> pillVisible;  // whether a take's pill is on screen
    std::function<bool()> reduceMotion; // the desktop's setting, read at each show
  };

  explicit NotchMomentController(Environment environment);
  ~NotchMomentController();
  NotchMomentController(const NotchMomentController&) = delete;
  NotchMomentController& operator=(const NotchMomentController&) = delete;

  // The application's instance, installed by its wiring (none before).
  static NotchMomentController* shared();
  static void setShared(NotchMomentController* controller);

  void show(const Moment& moment, std::optional<double> autoClose);
  void dismiss();
  void checkStreak();
  void armNotYou(std::function<void()> undo, double window);
  void clearNotYou();
  void showTeach();
  void hoverChanged(bool inside);
  // The not-you card's Undo: the action is read before the offer is cleared, then run once.
  void undoNotYou();

  // Today's count when it is 2 or more and was not counted yet; stores the day and count.
  static std::optional<int> updateStreak(WallTime now, SettingsStore& settings,
                                         const std::string& zone);
  std::optional<Screen> notchScreen() const;
  static NotchMoment::Size notchSize(const Screen& screen);
  static ScreenRect panelFrame(const Screen& screen, NotchMoment::Size notch);

  NotchMomentModel& model() { return model_; }
  const std::shared_ptr<Panel>& panel() const { return panel_; }
  const std::function<void()>& notYouUndo() const { return notYouUndo_; }
  bool isWatchingNotYou() const { return watching_; }

private:
  void pillVisibilityChanged();
  void scheduleClose(double after);
  void finishClose(const std::shared_ptr<Panel>& panel, uint64_t showCount);
  void ensurePanel();
  void watchNotYou(Cancellable watch, TimePoint deadline);
  void offerNotYou(TimePoint deadline);
  template <class F> std::function<void()> weakly(F f);

  Environment env_;
  NotchMomentModel model_;
  std::shared_ptr<Panel> panel_;
  Cancellable closeWork_;
  NotificationCenter::Token visibilityObserver_ = 0;
  std::function<void()> notYouUndo_;
  Cancellable notYouWatch_;
  bool watching_ = false;
  uint64_t showCount_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace orv
