#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/onboarding/flow/OnboardingStyleChoices.h"
#include "base/Clock.h"

#include <QWidget>

#include <string>

class QLabel;
class QVBoxLayout;

namespace orv {

class AppScreenPlayer;

// The style step's stage: the spoken example ("YOU SAID"), the preset that writes it and the
// result as it lands in the selected application, played on a mock screen for WhatsApp and
// Gmail and shown in a small mock window for Slack and Notes. It only reads the shared
// choices; a change of application replaces the bubble and the result, a change of preset the
// result alone, and the same choice again replaces nothing. The column sits centred in the
// stage; when a change alters its size it moves to its new place on a spring, and a new bubble
// or result rises into place.
class OnboardingIntelligenceLeftScene : public QWidget {
  Q_OBJECT
public:
  static constexpr double maxStackWidth = 520;
  // How far below its place a new bubble or result starts.
  static constexpr double entranceRise = 8;
  // Choice changes move the column on this spring.
  static TimingCurve layoutSpring() { return TimingCurve::spring(0.42, 0.88); }

  OnboardingIntelligenceLeftScene(OnboardingStyleChoices& choices, std::string firstName,
                                  Clock& clock = Clock::system(), QWidget* parent = nullptr);
  ~OnboardingIntelligenceLeftScene() override;

  // The column of label, bubble, preset line and result, at most 520 wide.
  QWidget* stack() const { return stack_; }
  QWidget* bubble() const { return bubble_; }
  QLabel* presetLine() const { return presetLine_; }
  QWidget* result() const { return result_; }
  // The result's player for WhatsApp and Gmail; null for the mock window.
  AppScreenPlayer* player() const;
  const std::string& bubbleIdentity() const { return bubbleId_; }
  const std::string& resultIdentity() const { return resultId_; }

  // The mock window's title for Slack and Notes: the title, a colon and the conversation.
  static std::string mockWindowTitle(OnboardingStyleApp app);

  // Where the column belongs now: at most 520 wide, centred both ways.
  QRect stackTarget() const;
  // The column is still on its way there.
  bool isLayoutMoving() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void refresh();
  // Sends the column to its target: along the layout spring, or at once.
  void placeStack(bool animate);
  // Puts the column where the spring has it now.
  void applyStack();
  // Puts `next` in the column at `index` in place of `slot`.
  void replace(QWidget*& slot, QWidget* next, int index, bool animate);
  QWidget* makeBubble(OnboardingStyleApp app) const;
  QWidget* makeResult(OnboardingStyleApp app, OnboardingStylePreset preset);

  OnboardingStyleChoices& choices_;
  std::string firstName_;
  Clock& clock_;
  Signal<>::Connection connection_ = 0;
  QWidget* stack_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QWidget* bubble_ = nullptr;
  QLabel* presetLine_ = nullptr;
  QWidget* result_ = nullptr;
  std::string bubbleId_;
  std::string resultId_;
  QRect stackFrom_, stackTo_;
  AnimatedValue stackProgress_{1};
};

} // namespace orv
