#pragma once

#include "app/onboarding/flow/OnboardingContainerModel.h"
#include "app/onboarding/flow/OnboardingGeometry.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class AuthSecondaryPillButton;
class AuthPrimaryPillButton;
class OnboardingAccountModel;
class OnboardingExitButton;
class OnboardingPermsPage;
class OnboardingStreakPage;
class OnboardingSignupScreen;

// The whole onboarding window content: a panel with the step's stage on the left and its
// title, subtitle and page on the right over a footer with Back and Continue; on the account
// step the sign-up screen fills the panel. In a replay (or with a dismiss action) an exit
// button sits in the top-right corner. Always drawn in the dark appearance.
class OnboardingContainerView : public QWidget {
  Q_OBJECT
public:
  using Environment = OnboardingContainerModel::Environment;
  // A new title grows from this scale as it fades in.
  static constexpr double titleScaleFrom = 0.9;
  // The desktop's services: standard settings, the X screens, PulseAudio, the session's
  // accessibility and workspace, the system clock, main executor and worker pool.
  static Environment sharedEnvironment();

  // `configureAccount` is called with the account model when the container is first shown.
  OnboardingContainerView(Environment env,
                          std::function<void(OnboardingAccountModel&)> configureAccount,
                          std::function<void()> onSignInTapped, bool isReplay,
                          std::function<void()> onDismiss, QWidget* parent = nullptr);
  ~OnboardingContainerView() override;

  OnboardingContainerModel& model() { return *model_; }
  bool isReplay() const { return model_->isReplay(); }
  const std::shared_ptr<OnboardingAccountModel>& accountModel() const { return account_; }
  const OnboardingGeometry& geometry() const { return geometry_; }
  // The account step while it is shown; null on the other steps.
  OnboardingSignupScreen* accountStep() const;

  QWidget* panel() const { return panel_; }
  QWidget* stageColumn() const { return stageColumn_; }
  QWidget* stage() const { return stage_; }
  QWidget* compactStage() const { return compactStage_; }
  QWidget* page() const { return page_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* subtitleLabel() const { return subtitle_; }
  QLabel* errorLabel() const { return error_; }
  AuthSecondaryPillButton* backButton() const { return back_; }
  AuthPrimaryPillButton* continueButton() const { return continue_; }
  // Only in a replay or with a dismiss action; null otherwise.
  OnboardingExitButton* exitButton() const { return exit_; }

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void buildPanel();
  void modelChanged();
  void showStep();
  // Runs the step spring's fade on a leaving and an entering widget (either may be null).
  void transition(QWidget* leaving, QWidget* entering, double scale);
  void setSubtitle(const QString& text);
  QWidget* makeScene(OnboardingStep step);
  QWidget* makePage(OnboardingStep step);
  void layoutPanel();
  void placeStage();

  std::unique_ptr<OnboardingContainerModel> model_;
  Environment env_;
  std::function<void(OnboardingAccountModel&)> configureAccount_;
  std::shared_ptr<OnboardingAccountModel> account_;
  OnboardingGeometry geometry_ = OnboardingGeometry::forWindow(0, 0);
  std::optional<int> shownStep_;
  bool started_ = false;
  Signal<>::Connection changedConnection_ = 0;

  QWidget* panel_ = nullptr;
  QWidget* border_ = nullptr;
  QWidget* row_ = nullptr;
  QWidget* stageColumn_ = nullptr;
  QWidget* card_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* column_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* subtitle_ = nullptr;
  QLabel* error_ = nullptr;
  QWidget* footer_ = nullptr;
  AuthSecondaryPillButton* back_ = nullptr;
  AuthPrimaryPillButton* continue_ = nullptr;
  OnboardingExitButton* exit_ = nullptr;
  OnboardingSignupScreen* signup_ = nullptr;
  QPointer<QWidget> stage_;
  QPointer<QWidget> compactStage_;
  QPointer<QWidget> page_;
  OnboardingPermsPage* permsPage_ = nullptr;
  OnboardingStreakPage* streakPage_ = nullptr;
};

} // namespace orv
