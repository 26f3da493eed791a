/*
 * Shows one card at a time in a reused panel and takes it down again. The streak check, the
 * not-you offer and the teach card all end in show, which places the panel, publishes a closed
 * card and opens it on a later main-executor step. dismiss reverses this: it publishes the closed
 * state first, and finishClose hides the panel after the closing delay. Two cancellable handles
 * govern the pending close and the not-you watch, and a show counter keeps an old close from
 * hiding a newer card.
 */
#include "app/notch/NotchMomentController.h"

#include "app/notch/NotchPillController.h"
#include "app/onboarding/flow/OnboardingContainerModel.h"
#include "base/SettingsStore.h"
#include "base/TimeZoneName.h"

#include <algorithm>
#include <unicode/calendar.h>
#include <unicode/timezone.h>

namespace orv {
namespace {

NotchMomentController* sharedMomentController = nullptr;

constexpr double momentStreakDelay = 0.9, momentStreakShown = 3.4;
constexpr double momentCloseDelay = 0.38, momentReducedCloseDelay = 0.05;
constexpr double momentWatchPoll = 0.2, momentWatchSettle = 0.35, momentWatchFloor = 1.5;
constexpr double momentHoverLeaveClose = 4;

// Local calendar days in one zone.
class StreakCalendar {
public:
  explicit StreakCalendar(const std::string& zone) {
    // The calendar adopts the time zone object, so nothing here deletes it.
    calendar_.reset(icu::Calendar::createInstance(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)), status_));
  }
  bool ok() const { return calendar_ && U_SUCCESS(status_); }
  // The first instant of the local day that holds `t` (a skipped midnight moves to the
  // first time that exists).
  std::optional<WallTime> startOfDay(WallTime t, int addDays = 0) {
    UErrorCode status = U_ZERO_ERROR;
    calendar_->setTime(toUDate(t), status);
    // Moves by calendar date rather than by 24 hours, so a day of 23 or 25 hours at a clock change
    // still counts as one.
    if (addDays != 0)
      calendar_->add(UCAL_DATE, addDays, status);
    for (auto field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND})
      calendar_->set(field, 0);
    const UDate start = calendar_->getTime(status);
    if (U_FAILURE(status))
      return std::nullopt;
    return WallTime(std::chrono::duration_cast<WallTime::duration>(
        std::chrono::duration<double, std::milli>(start)));
  }

private:
  static UDate toUDate(WallTime t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
  }
  UErrorCode status_ = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar_;
};

} // namespace

// Wraps a step so that it does nothing after the controller is destroyed: life_ goes with the
// controller and the wrapper holds only a weak reference. Steps that capture this and are handed
// to the main executor go through here.
template <class F> std::function<void()> NotchMomentController::weakly(F f) {
  std::weak_ptr<int> alive = life_;
  return [alive, f = std::move(f)]() mutable {
    if (!alive.expired())
      f();
  };
}

NotchMomentController::NotchMomentController(Environment environment)
    : env_(std::move(environment)), model_({env_.main, env_.clock, env_.reader, env_.importer}) {
  visibilityObserver_ =
      env_.notifications.addObserver(NotchPillController::visibilityChangedNotification,
                                     [this](const Notification&) { pillVisibilityChanged(); });
}

NotchMomentController::~NotchMomentController() {
  // The observer captures this without a guard, so it has to be removed before the members go.
  env_.notifications.removeObserver(visibilityObserver_);
  closeWork_.cancel();
  notYouWatch_.cancel();
  // Cleared only when it points here, so destroying an older controller leaves a newer shared one
  // in place.
  if (sharedMomentController == this)
    sharedMomentController = nullptr;
}

NotchMomentController* NotchMomentController::shared() {
  return sharedMomentController;
}

void NotchMomentController::setShared(NotchMomentController* controller) {
  sharedMomentController = controller;
}

std::optional<Screen> NotchMomentController::notchScreen() const {
  // Where the take would go; a screen without the notch gets the band at its top edge.
  return env_.screens.activeScreen();
}

NotchMoment::Size NotchMomentController::notchSize(const Screen& screen) {
  if (screen.topSafeAreaInset > 0)
    return {fallbackNotchWidth, screen.topSafeAreaInset};
  // Without an inset the height is the strip between the top of the screen and its visible area,
  // but at least 24: tops at 1080 and 1050 give 30, equal tops give 24.
  return {fallbackNotchWidth, std::max(24.0, screen.frame.maxY() - screen.visibleFrame.maxY())};
}

ScreenRect NotchMomentController::panelFrame(const Screen& screen, NotchMoment::Size notch) {
  const double height = panelExtraHeight + notch.height;
  // Centred and flush with the top edge, where y grows upwards: on a 1920 by 1080 screen at the
  // origin, a 32 high notch gives x 710, y 718 and height 362.
  return {screen.frame.midX() - panelWidth / 2, screen.frame.maxY() - height, panelWidth, height};
}

void NotchMomentController::show(const Moment& moment, std::optional<double> autoClose) {
  const auto screen = notchScreen();
  if (!screen)
    return;
  const NotchMoment::Size notch = notchSize(*screen);
  ensurePanel();
  panel_->setFrame(panelFrame(*screen, notch));
  panel_->setCardSize(moment.cardSize(notch));
  const bool teach = moment.is(Moment::Kind::teach);
  panel_->setAllowsKey(teach);
  panel_->setIgnoresMouse(moment.is(Moment::Kind::streak));
  model_.reduceMotion = env_.reduceMotion && env_.reduceMotion();
  model_.notch = notch;
  // The card is published closed and opened by the step posted below, so the model passes through
  // a closed state that the opening can start from, even when another card was open.
  model_.setOpen(false);
  model_.moment = moment;
  model_.startedAt = env_.clock.now();
  model_.publish();
  // Voids the finishClose of an earlier dismiss, which compares the count it captured with this
  // one.
  ++showCount_;
  panel_->orderFront(teach);
  env_.main.post(weakly([this] {
    model_.setOpen(true);
    model_.publish();
  }));
  // Either way the close timer of the previous card is dropped, so it can't cut this one short.
  if (autoClose)
    scheduleClose(*autoClose);
  else
    closeWork_.cancel();
}

void NotchMomentController::scheduleClose(double after) {
  closeWork_.cancel();
  closeWork_ = env_.main.postAfter(seconds(after), weakly([this] { dismiss(); }));
}

void NotchMomentController::dismiss() {
  closeWork_.cancel();
  if (!panel_ || !panel_->isVisible())
    return;
  // Only the model closes here. The panel and its moment stay until finishClose, so the card still
  // has content while it shuts. A streak card thus opens 0.9 s after the check, starts closing at
  // about 4.3 s and is gone at about 4.68 s.
  model_.setOpen(false);
  model_.publish();
  const double delay = model_.reduceMotion ? momentReducedCloseDelay : momentCloseDelay;
  env_.main.postAfter(seconds(delay), weakly([this, panel = panel_, count = showCount_] {
                        finishClose(panel, count);
                      }));
}

void NotchMomentController::finishClose(const std::shared_ptr<Panel>& panel, uint64_t showCount) {
  // A show since the dismiss owns the panel now, even before its card has opened.
  if (model_.isOpen || showCount != showCount_)
    return;
  panel->orderOut();
  model_.moment.reset();
  model_.publish();
}

void NotchMomentController::ensurePanel() {
  if (!panel_)
    panel_ = env_.makePanel(*this);
}

void NotchMomentController::pillVisibilityChanged() {
  // The teach card stays up when a take's pill appears; other cards give way to it.
  if (env_.pillVisible() && !(model_.moment && model_.moment->is(Moment::Kind::teach)))
    dismiss();
}

void NotchMomentController::hoverChanged(bool inside) {
  if (!model_.moment || !model_.moment->is(Moment::Kind::notYou))
    return;
  // Entering stops the close for as long as the pointer stays. Leaving starts a new 4 s, whatever
  // was left of the offer's own time.
  if (inside)
    closeWork_.cancel();
  else
    scheduleClose(momentHoverLeaveClose);
}

std::optional<int> NotchMomentController::updateStreak(WallTime now, SettingsStore& settings,
                                                       const std::string& zone) {
  StreakCalendar calendar(zone);
  if (!calendar.ok())
    return std::nullopt;
  const auto today = calendar.startOfDay(now);
  if (!today)
    return std::nullopt;
  std::optional<WallTime> last;
  if (auto stored = settings.date(lastDayKey))
    last = calendar.startOfDay(*stored);
  if (last == today)
    return std::nullopt;
  // A gap starts again at 1. With 4 stored for Monday, Tuesday gives 5, a second call on Tuesday
  // gives nothing, and a first call on Thursday stores 1 and also gives nothing, since a greeting
  // needs 2 or more.
  int count = 1;
  if (last) {
    const auto yesterday = calendar.startOfDay(*today, -1);
    if (yesterday && *yesterday == *last)
      count = static_cast<int>(settings.integer(countKey).value_or(0)) + 1;
  }
  settings.set(lastDayKey, SettingsStore::Date{*today});
  settings.set(countKey, static_cast<int64_t>(count));
  return count >= 2 ? std::optional<int>(count) : std::nullopt;
}

void NotchMomentController::checkStreak() {
  const auto days = updateStreak(env_.clock.wallNow(), env_.settings, TimeZoneName::current());
  // The streak is counted either way; it is shown where the user asked for it.
  if (!days ||
      !env_.settings.boolean(OnboardingContainerModel::showStreakInMenuBarKey).value_or(true))
    return;
  // The pill is looked at when the delay ends. If one is on screen the greeting is skipped, and
  // not offered again that day, because the day is already stored.
  env_.main.postAfter(seconds(momentStreakDelay), weakly([this, days = *days] {
                        if (!env_.pillVisible())
                          show(Moment::streak(days), momentStreakShown);
                      }));
}

void NotchMomentController::armNotYou(std::function<void()> undo, double window) {
  notYouWatch_.cancel();
  notYouUndo_ = std::move(undo);
  // A new handle is needed because the old one stays cancelled; steps scheduled for the previous
  // offer test the old handle and stop.
  notYouWatch_ = Cancellable();
  watching_ = true;
  // The deadline is fixed when the offer is armed, so time spent waiting for the pill shortens the
  // card. With a window of 10 s and the pill found gone at 6 s, the card comes at 6.35 s and stays
  // 3.65 s.
  watchNotYou(notYouWatch_, env_.clock.now() + seconds(window));
}

// Looks again every 0.2 s while the pill is up, then waits 0.35 s before the offer. Each step
// carries the same handle and deadline, so cancelling ends the chain.
void NotchMomentController::watchNotYou(Cancellable watch, TimePoint deadline) {
  if (env_.pillVisible()) {
    env_.main.postAfter(seconds(momentWatchPoll), weakly([this, watch, deadline] {
                          if (!watch.isCancelled())
                            watchNotYou(watch, deadline);
                        }));
    return;
  }
  env_.main.postAfter(seconds(momentWatchSettle), weakly([this, watch, deadline] {
                        if (!watch.isCancelled())
                          offerNotYou(deadline);
                      }));
}

void NotchMomentController::offerNotYou(TimePoint deadline) {
  watching_ = false;
  const double remaining = toSeconds(deadline - env_.clock.now());
  // With 1.5 s or less to go the card isn't shown at all.
  if (remaining <= momentWatchFloor)
    return;
  // A teach card on screen is not replaced by the offer.
  if (panel_ && panel_->isVisible() && model_.moment && model_.moment->is(Moment::Kind::teach))
    return;
  show(Moment::notYou(), remaining);
}

void NotchMomentController::clearNotYou() {
  notYouWatch_.cancel();
  watching_ = false;
  notYouUndo_ = nullptr;
  if (model_.moment && model_.moment->is(Moment::Kind::notYou))
    dismiss();
}

// Ends any pending offer first, so it can't appear over the teach card or keep its undo. The
// fields are reset before the show, and with no auto-close the card stays until something
// dismisses it.
void NotchMomentController::showTeach() {
  notYouWatch_.cancel();
  watching_ = false;
  notYouUndo_ = nullptr;
  model_.resetTeach();
  show(Moment::teach(), std::nullopt);
}

void NotchMomentController::undoNotYou() {
  const auto action = notYouUndo_;
  // Clearing first also means that an offer armed by the action itself is kept.
  clearNotYou();
  if (action)
    action();
}

} // namespace orv
