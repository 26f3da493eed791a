/*
 * Decides which top-level screen the window shows and swaps it as the application state changes.
 * The first show starts a session restore; once that has finished and the launch view has been
 * painted, finishLaunch opens the gate. From then on state changes and sign-in requests go through
 * refresh, which picks the screen, rebuilds or updates the content and keeps the onboarding replay
 * layer in step. The replay lies above the stack rather than in it, so the screen below survives
 * it.
 */
#include "app/shell/views/RootView.h"

#include "app/account/OnboardingAccountModel.h"
#include "app/account/views/LoginView.h"
#include "app/design/AppColor.h"
#include "app/design/views/QtTokens.h"
#include "app/notices/PillPromptController.h"
#include "app/onboarding/flow/views/OnboardingContainerView.h"
#include "app/shell/views/ContainerServices.h"
#include "app/shell/views/LaunchView.h"
#include "app/shell/views/MainView.h"
#include "app/state/AppState.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QTimer>

namespace orv {

namespace {
constexpr int replayFadeMs = 250;

// The onboarding container over the desktop's services, its account step configured with the
// application state.
OnboardingContainerView* onboardingContainer(AppState& state, std::function<void()> onSignInTapped,
                                             bool isReplay, std::function<void()> onDismiss,
                                             QWidget* parent = nullptr) {
  // The state is captured by reference and must outlive the container; the account services are
  // copied into the callback.
  return new OnboardingContainerView(
      OnboardingContainerView::sharedEnvironment(),
      [&state, services = ContainerServices::account()](OnboardingAccountModel& account) {
        account.configure(state, services);
      },
      std::move(onSignInTapped), isReplay, std::move(onDismiss), parent);
}
} // namespace

RootView::RootView(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setObjectName("RootView");
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);
  // Recorded before observing, so that the first notification is compared with the real starting
  // value.
  lastAuthenticated_ = state_.isAuthenticated();
  observer_ = state_.observe([this] { stateChanged(); });
  refresh();
}

RootView::~RootView() {
  // The observer captures a bare this, so it must be gone before the view is.
  state_.stopObserving(observer_);
}

void RootView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Hiding and showing the window again must not restore the session a second time.
  if (!started_) {
    started_ = true;
    startLaunchSequence();
  }
}

void RootView::startLaunchSequence() {
  PillPromptController::shared().setAppState(state_);
  // The restore may end after this view has been destroyed; the guarded pointer turns that
  // callback into a no-op.
  QPointer<RootView> self(this);
  state_.restoreSession([self] {
    if (!self)
      return;
    self->restoreFinished_ = true;
    self->finishLaunch();
  });
}

// The launch view is the first frame the window shows: a restore that ends before that frame
// (no stored token) waits for it, so the gate's decision is never the first thing painted.
void RootView::finishLaunch() {
  // Called from both the restore and the first paint, in either order; the later call gets
  // through. If the restore ends first, launchViewPainted_ is still false and this returns, then
  // the paint's call passes. Clearing isInitializing_ makes any further call return here.
  if (!isInitializing_ || !restoreFinished_ || !launchViewPainted_)
    return;
  // Must precede refresh, which passes this flag to the screen decision.
  isInitializing_ = false;
  refresh();
  PillPromptController::shared().promptVerifyEmailIfNeeded(false);
  emit launchFinished();
}

void RootView::stateChanged() {
  bool authenticated = state_.isAuthenticated();
  // Notifications arrive for other changes too; only a switch from signed out to signed in asks
  // for the verification prompt here.
  if (authenticated != lastAuthenticated_) {
    lastAuthenticated_ = authenticated;
    if (authenticated)
      PillPromptController::shared().promptVerifyEmailIfNeeded(false);
  }
  refresh();
}

void RootView::setShowSignIn(bool value) {
  showSignIn_ = value;
  refresh();
}

QWidget* RootView::makeContent(RootScreen screen) {
  QPointer<RootView> self(this);
  switch (screen) {
  case RootScreen::launch: {
    auto* view = new LaunchView(this);
    // Decided after the frame in which the launch view was drawn has been shown.
    connect(view, &LaunchView::firstPainted, this, [self] {
      if (self && !self->launchViewPainted_) {
        self->launchViewPainted_ = true;
        // The zero timer lets the paint in progress return to the event loop before the launch
        // view can be replaced.
        QTimer::singleShot(0, self, [self] {
          if (self)
            self->finishLaunch();
        });
      }
    });
    return view;
  }
  case RootScreen::mainWindow:
    return new MainView(state_, this);
  case RootScreen::signIn:
    // Created without a parent; refresh hands it to the stack, which takes it over.
    return new LoginView(state_, ContainerServices::account(), [self] {
      if (!self)
        return;
      // Both must be cleared: refresh asks for sign-in if either the reason or showSignIn_ is set,
      // so a remaining reason would keep the request alive.
      self->state_.dismissSignInReason();
      self->setShowSignIn(false);
    });
  case RootScreen::onboarding:
    // Signed in, the sign-in action has to sign the present user out first; signed out, it only
    // asks for the sign-in screen.
    if (state_.isAuthenticated()) // a signed-in user who has not finished onboarding
      return onboardingContainer(state_,
                                 [self] {
                                   if (!self)
                                     return;
                                   self->state_.signOut();
                                   self->setShowSignIn(true);
                                 },
                                 false, {});
    return onboardingContainer(state_,
                               [self] {
                                 if (self)
                                   self->setShowSignIn(true);
                               },
                               false, {});
  }
  return nullptr;
}

void RootView::refresh() {
  // Someone the settings name as signed in is asked to sign in, with the reason, rather than
  // shown the first start.
  auto screen = decideRootScreen(isInitializing_, state_.isAuthenticated(), state_.user(),
                                 showSignIn_ || state_.signInReason().has_value());
  // A new screen is built afresh; the main window redraws in place for a new account or notes,
  // so that its settings pane keeps its state.
  bool rebuild =
      !content_ || screen != screen_ || contentAuthenticated_ != state_.isAuthenticated();
  // Tracked apart from the screen because onboarding can stay the chosen screen while the sign-in
  // state flips, and its sign-in callback differs between the two cases, so it has to be rebuilt.
  contentAuthenticated_ = state_.isAuthenticated();
  if (rebuild) {
    QWidget* old = content_;
    content_ = makeContent(screen);
    // The new content becomes current before the old one is removed, so the stack is never left
    // empty in between.
    stack_->addWidget(content_);
    stack_->setCurrentWidget(content_);
    if (old) {
      stack_->removeWidget(old);
      // Deferred, because refresh can run inside a callback of the old view, as when the login
      // view closes itself.
      old->deleteLater();
    }
  }
  if (!rebuild && screen == RootScreen::mainWindow)
    if (auto* main = qobject_cast<MainView*>(content_.data()))
      main->refresh();
  // Compared before screen_ is overwritten. The signal goes out last, when content and replay
  // layer are already in place, and a rebuild caused only by a sign-in change does not emit it.
  bool changedScreen = screen != screen_;
  screen_ = screen;
  updateReplayLayer();
  if (changedScreen)
    emit screenChanged(screen);
}

void RootView::updateReplayLayer() {
  bool wanted = state_.isReplayingOnboarding();
  if (wanted && !replay_) {
    QPointer<RootView> self(this);
    // Built as a replay, with no sign-in action and with a dismiss callback.
    replay_ = onboardingContainer(
        state_, {}, true,
        [self] {
          if (self)
            self->closeReplay();
        },
        this);
    // The layer is outside the layout, so its size is set by hand here and in resizeEvent.
    replay_->setGeometry(rect());
    auto* fade = new QGraphicsOpacityEffect(replay_);
    fade->setOpacity(0);
    replay_->setGraphicsEffect(fade);
    replay_->show();
    replay_->raise();
    auto* in = new QPropertyAnimation(fade, "opacity", replay_);
    in->setDuration(replayFadeMs);
    in->setEndValue(1.0);
    in->setEasingCurve(QEasingCurve::InOutQuad);
    in->start(QAbstractAnimation::DeleteWhenStopped);
  } else if (!wanted && replay_) {
    QPointer<QWidget> layer = replay_.data();
    // Forgotten before the fade starts, so a refresh during the fade does not start it again, and
    // a new replay request builds a fresh layer.
    replay_ = nullptr;
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(layer->graphicsEffect());
    auto* out = new QPropertyAnimation(fade, "opacity", layer);
    out->setDuration(replayFadeMs);
    // No start value is given, so the fade begins at the present opacity: a replay closed while at
    // 0.4 goes from 0.4 to 0.
    out->setEndValue(0.0);
    out->setEasingCurve(QEasingCurve::InOutQuad);
    connect(out, &QPropertyAnimation::finished, layer, &QWidget::deleteLater);
    out->start(QAbstractAnimation::DeleteWhenStopped);
  } else if (replay_) {
    // New content may have joined the stack since the last call, so the layer is put back on top.
    replay_->raise();
  }
}

void RootView::closeReplay() {
  // Only clears the flag; the layer fades out when updateReplayLayer next reads it.
  state_.setIsReplayingOnboarding(false);
}

void RootView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (replay_)
    replay_->setGeometry(rect());
}

void RootView::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), toQColor(AppColor::background));
}

} // namespace orv
