/*
 * Runs the verification card from showing to hiding, with its panel, clock and backend calls
 * supplied by an Environment. promptVerifyEmailIfNeeded decides from the account whether to
 * prompt; show then resets the model, places the panel, fades it in, and starts the mail query and
 * the repeated placement check. Backend replies are posted to the main executor, reach the
 * controller through a weak handle, and end in a change signal that redraws the card. generation_
 * counts showings, so a placement check or fade end left over from an earlier one does nothing.
 */
#include "app/notices/PillPromptController.h"

#include "app/account/AuthService.h"
#include "app/account/BackendMailWords.h"
#include "app/backend/APIClient.h"
#include "app/backend/KeychainManager.h"
#include "app/dictation/take/NotchGeometry.h"
#include "app/dictation/take/PanelHandOver.h"
#include "app/notices/NoticePresenter.h"
#include "app/state/AppState.h"
#include "app/state/EmailVerificationState.h"
#include "base/InternetDateTime.h"
#include "base/MainExecutor.h"
#include "base/SettingsStore.h"
#include "platform/screens/ReduceMotion.h"

#include <algorithm>
#include <cmath>

namespace orv {
namespace {

// The prompt's panel where there is no window (no display): visibility only, fades at once.
class HeadlessPromptPanel final : public PromptPanel {
public:
  void setFrame(const ScreenRect&) override {}
  bool isVisible() const override { return visible_; }
  void bringToFront() override {}
  void fadeInAsKey(double) override { visible_ = true; }
  // Calls done at once but stays visible: only orderOut, which the end of hide runs, clears the
  // flag.
  void fadeOut(double, std::function<void()> done) override { done(); }
  void orderOut() override { visible_ = false; }

private:
  bool visible_ = false;
};

struct StandardAccountCalls {
  std::function<void(const std::string&, PillPromptController::Reply<UserResponse>)> verifyEmail;
  std::function<void(PillPromptController::Reply<MessageResponse>)> resendCode;
};

struct StandardMailDelivery {
  std::function<void(PillPromptController::Reply<MailDeliveryResponse>)> call;
  std::function<std::string()> backendURL;
};

// Built on first use, so the calls can be set at any point of start-up.
StandardMailDelivery& standardMail() {
  static StandardMailDelivery mail;
  return mail;
}

StandardAccountCalls& standardCalls() {
  static StandardAccountCalls calls;
  return calls;
}

} // namespace

PillPromptController& PillPromptController::shared() {
  static PillPromptController controller;
  return controller;
}

void PillPromptController::setStandardAccountCalls(
    std::function<void(const std::string& code, Reply<UserResponse>)> verifyEmail,
    std::function<void(Reply<MessageResponse>)> resendCode) {
  standardCalls() = {std::move(verifyEmail), std::move(resendCode)};
}

void PillPromptController::setStandardMailDelivery(
    std::function<void(Reply<MailDeliveryResponse>)> call,
    std::function<std::string()> backendURL) {
  standardMail() = {std::move(call), std::move(backendURL)};
}

PillPromptController::PillPromptController() : PillPromptController(Environment{}) {}

// self_ holds a pointer to this controller; callbacks keep weak copies of it, so it owns nothing
// but tells them whether the controller still exists.
PillPromptController::PillPromptController(Environment environment)
    : self_(std::make_shared<PillPromptController*>(this)) {
  configure(std::move(environment));
}

PillPromptController::~PillPromptController() {
  // From here on every weak copy fails to lock, so late replies and timers skip their work.
  self_.reset();
  verifiedHide_.cancel();
}

// Drops all state of the current card, then fills each missing entry with its default, so later
// code can call those entries without checking. screens, mainWindowFrame and controlsToKeepClear
// get no default and are tested where they are used.
void PillPromptController::configure(Environment environment) {
  env_ = std::move(environment);
  // A new environment makes its own window at the next show.
  panel_.reset();
  placed_.reset();
  current_.reset();
  model_.prompt.reset();
  fadingOut_ = false;
  verifiedHide_.cancel();
  if (!env_.main)
    env_.main = &MainExecutor::shared();
  if (!env_.clock)
    env_.clock = &Clock::system();
  if (!env_.settings)
    env_.settings = &SettingsStore::standard();
  if (!env_.reduceMotion)
    env_.reduceMotion = [] { return ReduceMotion::isOn(); };
  if (!env_.makePanel)
    env_.makePanel = [](PillPromptController&) { return std::make_shared<HeadlessPromptPanel>(); };
  if (!env_.verifyEmail)
    env_.verifyEmail = [](const std::string& code, Reply<UserResponse> done) {
      // Looked up when the call is made, not when the environment is built, so calls set after
      // construction still count.
      if (auto& call = standardCalls().verifyEmail)
        call(code, std::move(done));
    };
  if (!env_.resendCode)
    env_.resendCode = [](Reply<MessageResponse> done) {
      if (auto& call = standardCalls().resendCode)
        call(std::move(done));
    };
  if (!env_.mailDelivery)
    env_.mailDelivery = [](Reply<MailDeliveryResponse> done) {
      if (auto& call = standardMail().call)
        call(std::move(done));
    };
  if (!env_.backendURL)
    env_.backendURL = [] {
      auto& url = standardMail().backendURL;
      return url ? url() : std::string();
    };
  if (!env_.saveToken)
    env_.saveToken = [](const std::string& token) {
      KeychainManager::shared().save(token, KeychainManager::tokenKey);
    };
}

void PillPromptController::setAppState(const AppState& state) {
  appState_ = state.lifetime();
}

double PillPromptController::now() const {
  return std::chrono::duration<double>(env_.clock->wallNow().time_since_epoch()).count();
}

// Wraps f so that it runs only if the controller is still alive; the caller must still see that it
// runs on the main executor.
template <class F> std::function<void()> PillPromptController::onMain(F f) {
  return [weak = std::weak_ptr<PillPromptController*>(self_), f = std::move(f)]() mutable {
    if (auto self = weak.lock())
      f(**self);
  };
}

double PillPromptController::fadeDuration() const {
  return env_.reduceMotion() ? 0 : fadeSeconds;
}

// A card that is fading out counts as not showing, so show brings it back in full and a second
// hide does nothing.
bool PillPromptController::isShowing() const {
  return panel_ && panel_->isVisible() && !fadingOut_;
}

// Shows the card only for an account known to be unverified; an absent emailVerified counts as
// unknown and prompts nothing. Without force it appears once per launch, except that a passed
// deadline prompts on every call.
void PillPromptController::promptVerifyEmailIfNeeded(bool force) {
  auto state = appState_.lock();
  if (!state || !(*state)->user())
    return;
  const User& user = *(*state)->user();
  if (!user.emailVerified || *user.emailVerified)
    return;
  std::optional<double> deadline;
  if (user.emailVerificationDeadline)
    deadline = parseInternetDateTime(*user.emailVerificationDeadline);
  // The exact moment of the deadline already counts as passed; a missing or unreadable deadline
  // never does.
  const bool passed = deadline && now() >= *deadline;
  if (!force && !passed && hasPromptedThisLaunch_)
    return;
  hasPromptedThisLaunch_ = true;
  show(PillPrompt{deadline, bool(passed)});
}

std::optional<PillPromptController::Placement>
PillPromptController::placement(const Screens& screens, bool pillPreferred,
                                std::optional<ScreenRect> mainWindow,
                                const std::vector<ScreenRect>& keepClear) {
  const auto screen = NoticePresenter::targetScreen(screens);
  if (!screen)
    return std::nullopt;
  const ScreenRect& v = screen->visibleFrame;
  const double h = panelHeight;
  // maxY lets the panel rise 20 above the usable area, because that part is only its transparent
  // margin.
  const double maxX = v.maxX() - panelWidth, maxY = v.maxY() - h + cardMargin;
  auto clamped = [&](double x, double y) {
    x = std::min(maxX, std::max(x, v.minX()));
    y = std::min(maxY, std::max(y, v.minY()));
    return ScreenRect{x, y, panelWidth, h};
  };
  // The panel starts 13 above the bottom of the usable area, which puts the visible card's lower
  // edge at 33.
  const Placement atBottom{clamped(v.midX() - panelWidth / 2, v.minY() + 33 - cardMargin), false};
  const auto notch = NotchGeometry::notchRect(*screen);
  std::optional<ScreenRect> strip;
  if (mainWindow)
    strip = topStrip(*mainWindow);
  Placement first = atBottom;
  if (!pillPreferred && notch) {
    // With the margins taken off, the card's top edge lies 8 below the notch.
    const Placement hanging{
        clamped(notch->midX() - panelWidth / 2, notch->minY() - 8 - h + cardMargin), true};
    if (!strip || !cardRect(hanging.frame).intersects(*strip))
      first = hanging;
  }
  // Counts what the card would cover at a place: one for the top strip and one for each rectangle
  // to keep clear.
  auto covered = [&](const ScreenRect& panel) {
    const ScreenRect card = cardRect(panel);
    int n = strip && card.intersects(*strip) ? 1 : 0;
    for (const auto& r : keepClear)
      n += card.intersects(r) ? 1 : 0;
    return n;
  };
  int fewest = covered(first.frame);
  if (fewest == 0)
    return first;
  // Every place on the usable area, on a grid through the first one and along the far edges;
  // the nearest to the first one wins.
  ScreenRect best = first.frame;
  // Starting at zero means a place that covers as much as the first one cannot replace it; only
  // one that covers less can. After that, distance decides between equals.
  double nearest = 0;
  // Gives both ends plus each 8-point step through the first position: from 0 to 20 through 10
  // gives 0, 20, 10, 2 and 18. If the area is smaller than the panel, only the near end remains.
  auto steps = [](double from, double to, double through) {
    std::vector<double> at{from, std::max(from, to)};
    for (double x = through; x >= from; x -= placementStep)
      at.push_back(x);
    for (double x = through + placementStep; x <= to; x += placementStep)
      at.push_back(x);
    return at;
  };
  for (double y : steps(v.minY(), maxY, first.frame.y))
    for (double x : steps(v.minX(), maxX, first.frame.x)) {
      const ScreenRect frame{x, y, panelWidth, h};
      const int n = covered(frame);
      const double distance = std::hypot(x - first.frame.x, y - first.frame.y);
      if (n < fewest || (n == fewest && distance < nearest))
        best = frame, fewest = n, nearest = distance;
    }
  // A card that had to move away no longer counts as hanging from the notch.
  return Placement{best, best == first.frame && first.hangsFromNotch};
}

ScreenRect PillPromptController::cardRect(const ScreenRect& panel) {
  return {panel.x + cardMargin, panel.y + cardMargin, panel.width - 2 * cardMargin,
          panel.height - 2 * cardMargin};
}

// Coordinates run bottom-up, so the strip is measured down from maxY: a window from 0 to 900 gives
// 740 to 900. A window lower than 160 is covered whole.
ScreenRect PillPromptController::topStrip(const ScreenRect& window) {
  const double height = std::min(mainWindowTopStrip, window.height);
  return {window.x, window.maxY() - height, window.width, height};
}

void PillPromptController::show(const PillPrompt& prompt) {
  // The same prompt again only raises the panel, so digits already typed are kept; a different
  // prompt starts over with empty boxes.
  if (isShowing() && current_ == prompt) {
    panel_->bringToFront();
    return;
  }
  // A hide still pending from an earlier verification would otherwise close this new card.
  verifiedHide_.cancel();
  model_.reset();
  model_.prompt = prompt;
  current_ = prompt;
  if (!panel_)
    panel_ = env_.makePanel(*this);
  // Needs the panel to exist, and comes before the signal and the fade so that the card is drawn
  // and appears with its final position.
  place();
  model_.changed.notify();
  fadingOut_ = false;
  // Makes the pending fade end and placement check of the previous showing stale, so only one
  // chain of checks goes on.
  ++generation_;
  panel_->fadeInAsKey(fadeDuration());
  keepClearWhileShown(generation_);
  askAboutMail();
}

// The card is already up when the answer comes. An empty place means mail is sent, which also
// clears a place kept from an earlier showing.
void PillPromptController::askAboutMail() {
  std::string url = env_.backendURL();
  env_.mailDelivery([main = env_.main, weak = std::weak_ptr<PillPromptController*>(self_),
                     url](Outcome<MailDeliveryResponse> reply) {
    // No answer (an older backend, no network) leaves the words as they were.
    if (!reply.ok())
      return;
    std::string place = reply.value().sendsMail ? "" : BackendMailWords::codePlace(url);
    main->post([weak, place] {
      auto self = weak.lock();
      if (!self || (*self)->model_.codePlace == place)
        return;
      (*self)->model_.codePlace = place;
      (*self)->model_.changed.notify();
    });
  });
}

// Returns false when nothing moved, including without screens; the caller then has no reason to
// signal a change.
bool PillPromptController::place(bool onlyOffCovered) {
  if (!env_.screens)
    return false;
  const bool pill = PanelHandOver::isPillPreferred(env_.settings->string("dictationPlacement"));
  const auto window = env_.mainWindowFrame ? env_.mainWindowFrame() : std::nullopt;
  const auto keepClear =
      env_.controlsToKeepClear ? env_.controlsToKeepClear() : std::vector<ScreenRect>{};
  // The periodic check moves the card only if it covers something now, even when a better place
  // has become free.
  if (onlyOffCovered && placed_) {
    const ScreenRect card = cardRect(*placed_);
    bool covers = window && card.intersects(topStrip(*window));
    for (const auto& r : keepClear)
      covers = covers || card.intersects(r);
    if (!covers)
      return false; // it stays where the user found it
  }
  const auto p = placement(*env_.screens, pill, window, keepClear);
  if (!p || (placed_ && *placed_ == p->frame))
    return false;
  placed_ = p->frame;
  model_.hangsFromNotch = p->hangsFromNotch;
  panel_->setFrame(p->frame);
  return true;
}

void PillPromptController::keepClearWhileShown(uint64_t generation) {
  if (!env_.controlsToKeepClear)
    return;
  // The other windows change under the card (a page opens, a recording finishes): it moves
  // off whatever it has come to cover.
  env_.main->postAfter(seconds(keepClearInterval), onMain([generation](PillPromptController& c) {
                         if (c.generation_ != generation || !c.isShowing())
                           return;
                         // The signal is needed because a move can change hangsFromNotch, which
                         // the card draws from.
                         if (c.place(true))
                           c.model_.changed.notify();
                         // Each run schedules the next, so the chain ends by itself once the card
                         // is hidden or shown anew.
                         c.keepClearWhileShown(generation);
                       }));
}

// Prompt and current_ stay set until the fade has ended, so the card keeps its text while it
// fades.
void PillPromptController::hide() {
  if (!isShowing())
    return;
  fadingOut_ = true;
  auto finish = onMain([generation = generation_](PillPromptController& c) {
    if (c.generation_ != generation || !c.fadingOut_)
      return; // shown again meanwhile
    c.fadingOut_ = false;
    c.panel_->orderOut();
    c.model_.prompt.reset();
    c.current_.reset();
    c.model_.changed.notify();
  });
  // Posting the end rather than calling it means it runs on the main executor, even if the panel
  // calls done from inside fadeOut.
  panel_->fadeOut(fadeDuration(), [main = env_.main, finish] { main->post(finish); });
}

// Does nothing until all six characters are there, or while an earlier check is running, so
// repeated presses send one request.
void PillPromptController::submitCode() {
  const std::string code = model_.code();
  if (code.size() != PillPromptModel::codeLength || model_.isWorking)
    return;
  model_.isWorking = true;
  model_.errorMessage.clear();
  model_.successMessage.clear();
  model_.changed.notify();
  // Replies come on any thread: each outcome is applied on the main executor, and only while
  // the controller is there.
  auto post = [main = env_.main, weak = std::weak_ptr<PillPromptController*>(self_)](auto apply) {
    main->post([weak, apply = std::move(apply)]() mutable {
      if (auto self = weak.lock())
        apply(**self);
    });
  };
  // saveToken is copied into the callback because the reply may arrive on another thread, where
  // the controller must not be touched.
  env_.verifyEmail(code, [save = env_.saveToken, post](Outcome<UserResponse> reply) {
    if (!reply.ok()) {
      post([error = reply.error()](PillPromptController& c) {
        c.model_.isWorking = false;
        c.model_.errorMessage = APIClient::describe(error);
        // A refused code is cleared and the first box focused, ready for another try.
        c.model_.digits.assign(PillPromptModel::codeLength, std::string());
        c.model_.focusedIndex = 0;
        c.model_.changed.notify();
      });
      return;
    }
    if (reply.value().token)
      save(*reply.value().token); // the secret store blocks: not on the main thread
    // Posted after the token is stored, so the updated user is not announced before its new token
    // is saved.
    post([user = reply.value().user](PillPromptController& c) {
      if (auto state = c.appState_.lock(); state && user)
        (*state)->updateUser(*user);
      c.model_.isWorking = false;
      c.model_.successMessage = "Verified. You're all set.";
      c.model_.changed.notify();
      c.verifiedHide_.cancel();
      // Leaves the success line readable for 1.2 seconds. It calls hide directly, since
      // handleClose would refuse to close a card whose deadline had passed.
      c.verifiedHide_ = c.env_.main->postAfter(seconds(verifiedStay),
                                               c.onMain([](PillPromptController& c) { c.hide(); }));
    });
  });
}

void PillPromptController::resendCode() {
  if (model_.isResending)
    return;
  model_.isResending = true;
  model_.errorMessage.clear();
  model_.successMessage.clear();
  model_.changed.notify();
  env_.resendCode([main = env_.main, weak = std::weak_ptr<PillPromptController*>(self_)](
                      Outcome<MessageResponse> reply) {
    main->post([weak, ok = reply.ok(), error = reply.error()] {
      auto self = weak.lock();
      if (!self)
        return;
      PillPromptModel& m = (*self)->model_;
      // The wording uses the code's place as known when the reply is applied, not when the request
      // was sent.
      if (ok)
        m.successMessage = resentLine(m.codePlace);
      else
        m.errorMessage = APIClient::describe(error);
      m.isResending = false;
      m.changed.notify();
    });
  });
}

// The user's way to close the card; hide itself does not look at the deadline.
void PillPromptController::handleClose() {
  if (current_ && current_->deadlinePassed)
    return;
  hide();
}

std::string PillPromptController::title(const PillPrompt& prompt) {
  return prompt.deadlinePassed ? "Verify to keep going" : "Confirm your email";
}

std::string PillPromptController::detailLine(const PillPrompt& prompt, double now,
                                             const std::string& codePlace) {
  // The days are the account's to verify in; a code works for a day (the hint says so).
  std::string left;
  if (prompt.deadline && !prompt.deadlinePassed) {
    // Rounds up, so 90000 seconds left reads as 2 days and one second as 1 day. Zero comes up when
    // the deadline is reached while a card made before it is still open.
    const long days = long(std::max(0.0, std::ceil((*prompt.deadline - now) / 86400)));
    left = days == 0   ? "Verify today."
           : days == 1 ? "1 day left to verify."
                       : std::to_string(days) + " days left to verify.";
  }
  if (!codePlace.empty()) {
    const std::string noMail = "No email is sent: " + codePlace + ".";
    if (prompt.deadlinePassed)
      return noMail + " Enter it to keep dictating.";
    return left.empty() ? noMail : noMail + " " + left;
  }
  if (prompt.deadlinePassed)
    return "Enter the 6-digit code we emailed you to keep dictating. Not there? Check junk.";
  if (left.empty())
    return "Enter the 6-digit code we emailed you. Not in your inbox? Check junk.";
  return "Enter the 6-digit code we emailed you (check junk too). " + left;
}

std::string PillPromptController::resentLine(const std::string& codePlace) {
  // Without mail the new code is where the detail line says, and the last one is void.
  return codePlace.empty() ? "New code sent." : "New code made; the old one is void.";
}

} // namespace orv
