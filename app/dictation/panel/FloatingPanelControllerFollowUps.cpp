// The follow-up actions of a matched take: the scan of its transcript and of the live text, the
// watch that waits for the scan, the offers with their keys, and the run of a confirmed action.
#include "app/dictation/capture/TakeSettings.h"
#include "app/dictation/panel/FloatingPanelController.h"
#include "app/meetings/actions/SpokenTimeParser.h"
#include "base/ErrorText.h"
#include "base/Graphemes.h"
#include "base/Log.h"
#include "base/TextTrim.h"

#include <algorithm>
#include <cstdio>

namespace orv {
namespace {

using App = MeetingAction::App;

// The limit is inclusive: an action at exactly 0.6 is still offered.
constexpr double kFollowUpThreshold = 0.6;
constexpr size_t kMostOffers = 3;
constexpr double kFollowUpPollSeconds = 0.05;
// Used one after the other, so a scan has about 8.6 s in all: 0.6 s without any sign of it, then 8
// s with the search indicator.
constexpr double kQuietSeconds = 0.6, kSearchSeconds = 8;
constexpr double kLiveDebounceSeconds = 1.1;
constexpr int kMostLiveScans = 2;
constexpr double kSucceededOutcomeSeconds = 2, kFailedOutcomeSeconds = 4;
constexpr uint16_t kOfferReturn = 36, kOfferEnter = 76, kOfferEscape = 53, kOfferLeft = 123,
                   kOfferRight = 124;

// The apps a take's action may target directly.
const std::vector<App>& followUpApps() {
  static const std::vector<App> apps{App::gmail, App::outlook, App::calendar, App::reminders};
  return apps;
}

bool isFollowUpApp(App app) {
  const auto& apps = followUpApps();
  return std::find(apps.begin(), apps.end(), app) != apps.end();
}

// ["a", "b"]
std::string quotedList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i)
    out += (i ? ", \"" : "\"") + items[i] + "\"";
  return out + "]";
}

// Rounds for the log only. A confidence of 0.599 reads "0.60" there and still falls below the
// threshold.
std::string confidenceText(double confidence) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", confidence);
  return text;
}

// Counts the non-empty pieces between spaces; tabs and line breaks do not separate words. In "go
// now" the pieces end at 2, 3 and 7, the middle one is empty, and the count is 2.
size_t spacedWordCount(const std::string& text) {
  size_t count = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find(' ', at), text.size());
    count += end > at;
    at = end + 1;
  }
  return count;
}

std::vector<MeetingAction> withoutAction(const std::vector<MeetingAction>& actions,
                                         const std::string& id) {
  std::vector<MeetingAction> rest;
  for (const auto& action : actions)
    if (action.id() != id)
      rest.push_back(action);
  return rest;
}

} // namespace

// Finds another app for an action that names none, or names files. An action for any other app
// gets none here, even when that app is not in followUpApps(), and so is not offered.
std::optional<MeetingAction>
FloatingPanelController::rerouteAction(const MeetingAction& action) const {
  if (action.app != App::unknown && action.app != App::files)
    return std::nullopt;
  const WallTime wallNow = env_.clock ? env_.clock->wallNow() : std::chrono::system_clock::now();
  MeetingAction routed = action;
  switch (action.kind) {
  case MeetingAction::Kind::task:
  case MeetingAction::Kind::file:
    routed.app = App::reminders;
    return routed;
  case MeetingAction::Kind::calendar:
    // A calendar entry needs a time, so it is rerouted only when one is detected in its hint,
    // quote, title or detail, relative to the current wall time.
    if (!SpokenTimeParser::detect({action.whenHint, action.quote, action.title, action.detail},
                                  wallNow))
      return std::nullopt;
    routed.app = App::calendar;
    return routed;
  case MeetingAction::Kind::email:
  case MeetingAction::Kind::message:
    return std::nullopt;
  }
  return std::nullopt;
}

// Direct targets go ahead of rerouted ones, whatever their confidence, and the cap is applied
// last. With one rerouted action followed by three direct ones, all with different ids, the three
// direct ones are offered and the rerouted one is dropped. Of actions sharing an id, the first in
// that order wins.
std::vector<MeetingAction>
FloatingPanelController::offerableActions(const std::vector<MeetingAction>& actions) const {
  std::vector<MeetingAction> direct, rerouted;
  for (const auto& action : actions) {
    if (action.confidence < kFollowUpThreshold)
      continue;
    if (isFollowUpApp(action.app))
      direct.push_back(action);
    else if (auto routed = rerouteAction(action))
      rerouted.push_back(*routed);
  }
  direct.insert(direct.end(), rerouted.begin(), rerouted.end());
  std::vector<MeetingAction> offers;
  for (const auto& action : direct) {
    const bool seen = std::any_of(offers.begin(), offers.end(),
                                  [&](const MeetingAction& o) { return o.id() == action.id(); });
    if (!seen && offers.size() < kMostOffers)
      offers.push_back(action);
  }
  return offers;
}

// Clears the previous scan before any early return, so a skipped scan leaves no old result behind.
// Provisional offers already shown stay up until offerFollowUps replaces or clears them.
void FloatingPanelController::scanForFollowUps(const std::string& text) {
  actionScanTask_.reset();
  scanResult_.reset();
  scanFinished_ = false;
  stopLiveScan();
  if (behind_)
    return; // no card is left to offer them on
  if (!isCmdFnFollowUpsEnabled(env_.settings)) {
    Log::line("FollowUp", "skipped: turned off in Settings > Keyboard");
    return;
  }
  const size_t count = spacedWordCount(text);
  if (count < 6) {
    Log::line("FollowUp", "skipped: " + std::to_string(count) + " words, needs 6");
    return;
  }
  Log::line("FollowUp", "scanning " + std::to_string(count) + " words");
  startFollowUpWatch();
  auto task = std::make_shared<int>(0);
  actionScanTask_ = task;
  // The member is the token's only lasting owner, so resetting actionScanTask_ cancels both this
  // step and a result still on its way. The token is kept after the scan ends, which also keeps
  // runLiveScan from starting again.
  env_.main.post(weakly([text, running = std::weak_ptr<int>(task)](FloatingPanelController& c) {
    if (!running.expired())
      c.scanActions(text);
  }));
}

void FloatingPanelController::scanActions(const std::string& text) {
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  std::weak_ptr<int> running = actionScanTask_;
  Executor& main = env_.main;
  // The extractor may call this on any thread, so it only posts; the controller's state is touched
  // on the main thread. The executor is held by reference and must outlive the extraction.
  auto done = [weak, running, &main](Outcome<std::vector<MeetingAction>> outcome) {
    main.post([weak, running, outcome] {
      auto self = weak.lock();
      if (!self || running.expired()) // cancelled, or the take is gone
        return;
      // A failed scan counts as finished with no actions, so the watch ends at its next poll
      // instead of waiting for its deadline.
      std::vector<MeetingAction> actions;
      if (outcome.ok())
        actions = outcome.value();
      else
        Log::line("FloatingPanel", "Action scan failed: " + ErrorText::of(outcome.error()));
      std::vector<std::string> described;
      for (const auto& a : actions)
        described.push_back(MeetingAction::rawValue(a.app) + "/" + confidenceText(a.confidence) +
                            " \"" + a.title + "\"");
      std::string joined;
      for (size_t i = 0; i < described.size(); ++i)
        joined += (i ? ", " : "") + described[i];
      Log::line("FollowUp", "extractor returned " + std::to_string(actions.size()) + ": " + joined);
      self->scanResult_ = std::move(actions);
      self->scanFinished_ = true;
    });
  };
  if (env_.extractActions)
    env_.extractActions(text, done);
  else
    MeetingActionExtractor().extract(text, done);
}

void FloatingPanelController::startFollowUpWatch() {
  followUpTask_.cancel();
  followUpWatchRunning_ = true;
  watchFollowUps(now() + seconds(kQuietSeconds), false);
}

// Polls the scan's flags: quietly until the first deadline, then with the search indicator
// until the second; a scan still running then is given up.
void FloatingPanelController::watchFollowUps(TimePoint deadline, bool searching) {
  // Runs in two phases. A scan done after 0.3 s leads to offers with no indicator; one done after
  // 2 s shows it from about 0.6 s until then; one still running at about 8.6 s counts as having
  // found nothing.
  const bool waiting = !scanFinished_ && !isDismissed_ && now() < deadline;
  if (waiting) {
    followUpTask_ = env_.main.postAfter(seconds(kFollowUpPollSeconds),
                                        weakly([deadline, searching](FloatingPanelController& c) {
                                          c.watchFollowUps(deadline, searching);
                                        }));
    return;
  }
  if (!searching && !scanFinished_ && !isDismissed_) {
    viewModel.isFindingActions = true;
    return watchFollowUps(now() + seconds(kSearchSeconds), true);
  }
  if (searching && !isDismissed_) {
    viewModel.isFindingActions = false;
    if (!scanFinished_)
      scanResult_ = std::vector<MeetingAction>{};
  }
  // Must be cleared before offerFollowUps, because followUpIdle reads it and the panel would not
  // be folded while it is set.
  followUpWatchRunning_ = false;
  if (!isDismissed_)
    offerFollowUps();
}

void FloatingPanelController::offerFollowUps() {
  if (!matchApp_ || isDismissed_)
    return;
  // Final offers already on show are left alone; only provisional ones from the live text may be
  // replaced.
  if (!viewModel.pendingActions.get().empty() && !viewModel.actionIsProvisional.get())
    return;
  const std::vector<MeetingAction> candidates = scanResult_.value_or(std::vector<MeetingAction>{});
  const std::vector<MeetingAction> offers = offerableActions(candidates);
  if (!offers.empty()) {
    std::string apps;
    for (size_t i = 0; i < offers.size(); ++i)
      apps += (i ? " | " : "") + MeetingAction::rawValue(offers[i].app);
    Log::line("FollowUp", "offering " + apps);
    viewModel.showActions(offers, false);
    takeKeyboard();
    return;
  }
  std::vector<std::string> listed, needed;
  for (const auto& action : candidates)
    listed.push_back(MeetingAction::rawValue(action.app) + "/" + confidenceText(action.confidence));
  if (listed.empty())
    listed.push_back("none");
  for (App app : followUpApps())
    needed.push_back(MeetingAction::rawValue(app));
  std::sort(needed.begin(), needed.end());
  Log::line("FollowUp", "nothing offerable. candidates: " + quotedList(listed) + " (need one of " +
                            quotedList(needed) + " at 0.6+)");
  // Offers made from the live text that the full scan did not bear out are withdrawn.
  if (viewModel.actionIsProvisional.get() && !viewModel.pendingActions.get().empty())
    viewModel.clearActions();
  if (pillFinished_ && followUpIdle())
    foldAfterPastedHold();
}

bool FloatingPanelController::followUpIdle() const {
  return !hasFollowUpContent() && !actionRunTask_ && !followUpWatchRunning_;
}

// Idleness is tested again inside the callback, since an offer or a running action may have come
// up after the hold was asked for.
void FloatingPanelController::foldAfterPastedHold() {
  dismissAfterPastedHold(weakly([](FloatingPanelController& c) {
    if (c.followUpIdle())
      c.dismissAfterPastedHold([] {});
  }));
}

// Stops the searching only: an action the user has confirmed keeps its token and runs on.
void FloatingPanelController::stopFollowUps() {
  actionScanTask_.reset();
  followUpTask_.cancel();
  followUpWatchRunning_ = false;
  stopLiveScan();
}

void FloatingPanelController::startLiveScan() {
  if (!isCmdFnFollowUpsEnabled(env_.settings))
    return;
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  // The handle is kept in a member, so the callback holds the controller weakly; a strong
  // reference could keep the two alive through each other.
  liveScanCancellable_ = env_.transcriber.observeLiveTranscript([weak](const std::string& text) {
    if (auto self = weak.lock())
      self->liveTextChanged(text);
  });
}

// A live scan already under way is not stopped by this; its result is judged when it arrives.
void FloatingPanelController::stopLiveScan() {
  liveScanCancellable_.reset();
  liveDebounceTask_.cancel();
}

// Growth is measured against the text last scanned, not the last one heard, so small additions add
// up until they are worth a scan. The first scan needs 20 graphemes and 8 words.
void FloatingPanelController::liveTextChanged(const std::string& text) {
  if (!matchApp_ || isDismissed_ || liveScanCount_ >= kMostLiveScans)
    return;
  const size_t lastCount = Graphemes::count(lastLiveScanText_);
  // A cheap test before the grapheme counts: a text never has fewer bytes than graphemes, so with
  // 40 graphemes scanned before, one of 59 bytes or less cannot hold 20 more.
  if (text.size() <= lastCount + 19)
    return;
  if (Graphemes::count(TextTrim::whitespace(text)) <
      Graphemes::count(TextTrim::whitespace(lastLiveScanText_)) + 20)
    return;
  if (spacedWordCount(text) < 8)
    return;
  // Each text that passes the tests restarts the 1.1 s wait, so the scan starts at a pause in the
  // growth. A text that fails them returns earlier and leaves a pending wait running.
  liveDebounceTask_.cancel();
  liveDebounceTask_ =
      env_.main.postAfter(seconds(kLiveDebounceSeconds), weakly([text](FloatingPanelController& c) {
                            if (!c.isDismissed_)
                              c.runLiveScan(text);
                          }));
}

void FloatingPanelController::runLiveScan(const std::string& text) {
  // Checked again because things may have changed during the wait; once the full scan has its
  // token, live scans give way to it. A text turned down here is not queued, and lastLiveScanText_
  // stays as it was.
  if (liveScanInFlight_ || liveScanCount_ >= kMostLiveScans || isDismissed_ || actionScanTask_)
    return;
  liveScanInFlight_ = true;
  // Counted at the start, so a scan that fails or finds nothing still uses up one of the two.
  ++liveScanCount_;
  lastLiveScanText_ = text;
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  Executor& main = env_.main;
  auto done = [weak, &main](Outcome<std::vector<MeetingAction>> outcome) {
    main.post([weak, outcome] {
      auto self = weak.lock();
      if (!self)
        return;
      FloatingPanelController& c = *self;
      if (!c.isDismissed_ && !c.actionScanTask_) {
        const auto offers =
            c.offerableActions(outcome.ok() ? outcome.value() : std::vector<MeetingAction>{});
        // An empty result leaves earlier provisional offers in place. Live offers are shown
        // without taking the keyboard.
        if (!offers.empty())
          c.viewModel.showActions(offers, true);
      }
      // Reset even when the result was dropped, or no later live scan could start.
      c.liveScanInFlight_ = false;
    });
  };
  if (env_.liveActions)
    env_.liveActions(text, done);
  else
    done(Outcome<std::vector<MeetingAction>>::success({}));
}

// Sets the expanded id and the focused index together so that both point at the same action. An
// action no longer pending changes nothing.
void FloatingPanelController::expandAction(const MeetingAction& action) {
  const auto& actions = viewModel.pendingActions.get();
  for (size_t i = 0; i < actions.size(); ++i)
    if (actions[i].id() == action.id()) {
      viewModel.expandedActionID = action.id();
      viewModel.focusedActionIndex = int(i);
      viewModel.isExpanded = true;
      return;
    }
}

void FloatingPanelController::collapseAction() {
  viewModel.expandedActionID = std::nullopt;
  viewModel.isExpanded = false;
}

// Moving the focus only switches a card that is already open; it does not open one.
void FloatingPanelController::followFocusedAction() {
  if (!viewModel.expandedActionID.get())
    return;
  if (const auto focused = viewModel.focusedAction())
    viewModel.expandedActionID = focused->id();
}

// Acts on the expanded action, and does nothing while an earlier one runs or its outcome is still
// on show, since actionRunTask_ is held through both. The remaining offers are taken before
// clearActions empties the list, and come back once the outcome has been shown.
void FloatingPanelController::confirmAction() {
  const auto action = viewModel.expandedAction();
  if (!action || actionRunTask_)
    return;
  env_.panel.releaseKeyboard();
  const auto remaining = withoutAction(viewModel.pendingActions.get(), action->id());
  viewModel.clearActions();
  viewModel.isFindingActions = true;
  auto task = std::make_shared<int>(0);
  actionRunTask_ = task;
  env_.main.post(weakly([action = *action, remaining,
                         running = std::weak_ptr<int>(task)](FloatingPanelController& c) {
    if (!running.expired())
      c.runAction(action, remaining);
  }));
}

void FloatingPanelController::runAction(const MeetingAction& action,
                                        const std::vector<MeetingAction>& remaining) {
  std::weak_ptr<FloatingPanelController> weak = weak_from_this();
  std::weak_ptr<int> running = actionRunTask_;
  Executor& main = env_.main;
  actionRunner_->run(action, std::nullopt, [weak, running, &main, action, remaining] {
    main.post([weak, running, action, remaining] {
      auto self = weak.lock();
      if (self && !running.expired())
        self->actionRan(action, remaining);
    });
  });
}

void FloatingPanelController::actionRan(const MeetingAction& action,
                                        const std::vector<MeetingAction>& remaining) {
  if (isDismissed_) {
    actionRunTask_.reset();
    return;
  }
  // The runner reports through its outcomes map, by action id. An action with no entry there
  // counts as failed and gets the general message.
  const auto found = actionRunner_->outcomes.find(action.id());
  const bool succeeded = found != actionRunner_->outcomes.end() &&
                         found->second.kind == MeetingActionRunner::Outcome::Kind::done;
  viewModel.isFindingActions = false;
  viewModel.actionSucceeded = succeeded;
  viewModel.actionOutcome =
      found != actionRunner_->outcomes.end() ? found->second.message : "That did not work.";
  if (!succeeded)
    viewModel.isExpanded = true;
  // The token is let go only after the outcome has been shown, 2 s for a success and 4 s for a
  // failure. Until then followUpIdle stays false, so the panel does not fold over the message.
  actionOutcomeTask_ =
      env_.main.postAfter(seconds(succeeded ? kSucceededOutcomeSeconds : kFailedOutcomeSeconds),
                          weakly([remaining](FloatingPanelController& c) {
                            c.actionRunTask_.reset();
                            if (c.isDismissed_)
                              return;
                            c.viewModel.actionOutcome = std::nullopt;
                            if (!remaining.empty()) {
                              c.viewModel.showActions(remaining, false);
                              c.takeKeyboard();
                            }
                            if (c.pillFinished_ && c.followUpIdle())
                              c.foldAfterPastedHold();
                          }));
}

// Skipping the open one of three offers leaves the other two up and the keyboard where it is.
// Skipping the last one, or skipping with none open, clears all offers, gives the keyboard back
// and lets a finished pill fold.
void FloatingPanelController::skipAction() {
  if (const auto expanded = viewModel.expandedAction()) {
    const auto remaining = withoutAction(viewModel.pendingActions.get(), expanded->id());
    if (!remaining.empty()) {
      viewModel.showActions(remaining, false);
      return;
    }
  }
  env_.panel.releaseKeyboard();
  viewModel.clearActions();
  viewModel.isFindingActions = false;
  if (pillFinished_ && followUpIdle())
    foldAfterPastedHold();
}

// Provisional offers do not get the keyboard, as they may still be replaced or withdrawn by the
// full scan.
void FloatingPanelController::resumeOfferKeyboard() {
  if (viewModel.hasPendingActions() && !viewModel.actionIsProvisional.get())
    takeKeyboard();
}

} // namespace orv
