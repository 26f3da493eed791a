#pragma once

#include "app/onboarding/flow/views/OnboardingContainerView.h"
#include "app/shell/RootScreen.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace orv {

class AppState;

// The window's content: the launch screen while the stored session is restored, then the main
// window, onboarding or sign-in by the decision table, and the onboarding replay above all.
class RootView final : public QWidget {
  Q_OBJECT
public:
  explicit RootView(AppState& state, QWidget* parent = nullptr);
  ~RootView() override;

  RootScreen currentScreen() const { return screen_; }
  bool isInitializing() const { return isInitializing_; }
  bool showSignIn() const { return showSignIn_; }
  QWidget* content() const { return content_; }
  bool isShowingReplay() const { return replay_ != nullptr; }

signals:
  void screenChanged(orv::RootScreen screen);
  void launchFinished();

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void startLaunchSequence();
  void finishLaunch();
  void stateChanged();
  void refresh();
  void setShowSignIn(bool value);
  void updateReplayLayer();
  void closeReplay();
  QWidget* makeContent(RootScreen screen);

  AppState& state_;
  int observer_ = 0;
  bool isInitializing_ = true;
  bool showSignIn_ = false;
  bool started_ = false;
  bool restoreFinished_ = false;
  bool launchViewPainted_ = false;
  bool lastAuthenticated_ = false;
  bool contentAuthenticated_ = false;
  RootScreen screen_ = RootScreen::launch;
  QStackedLayout* stack_ = nullptr;
  QPointer<QWidget> content_;
  QPointer<OnboardingContainerView> replay_;
};

} // namespace orv
