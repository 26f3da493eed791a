#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/dictation/take/views/PanelHitTargetSource.h"
#include "app/meetings/prompt/MeetingNotchContent.h"
#include "app/meetings/prompt/MeetingPromptModel.h"
#include "app/meetings/prompt/MeetingPromptPanel.h"
#include "base/Clock.h"

#include <QPushButton>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace orv {

class LivePanelButton;
class MeetingAnalysisStepsView;
class MeetingFinishCardView;
class MeetingLiveModel;
class MeetingNotchLevelBars;
class MeetingPulseDot;
class MeetingSaveAnimation;

// The meeting prompt drawn at the notch from the prompt model, filling the 520 x 320 window:
// the black band that widens the notch by a 72-point wing on each side, the 480-point card
// that drops out of it while the model is expanded, or the finish card once the model holds
// one. It keeps no meeting logic: it draws the model and reports presses through the
// callbacks. Return and Escape answer the card's default and cancel buttons. The card's drawn
// texts reach the accessibility tree as the view's children.
class MeetingNotchView : public QWidget, public PanelHitTargetSource {
public:
  MeetingNotchView(MeetingPromptModel& model, MeetingPromptPanel::RootCallbacks callbacks,
                   Clock& clock, QWidget* parent = nullptr);
  ~MeetingNotchView() override;

  // What is drawn (top-down, in the view), after every paint that changes it: without a
  // compositing manager the window is clipped to it.
  std::function<void(const QRegion&)> onDrawnAreaChanged;
  QRegion drawnArea() const;

  // Redraws from the model (connected to its changes).
  void refresh();
  // Return or Escape (Qt key codes); whether a button answered.
  bool handleKey(int key);

  // Top-down rectangles in the view, for hit tests and tests.
  QRectF bandRect() const;
  QRectF cardRect() const;
  QRectF leadingWing() const;
  QRectF trailingWing() const;
  bool isCardShown() const { return cardShown_; }
  double cardPresence() const;
  MeetingFinishCardView* finishCard() const { return finishCard_; }
  MeetingNotchLevelBars* levelBars() const { return levelBars_; }
  MeetingPulseDot* pulseDot() const { return pulseDot_; }
  MeetingSaveAnimation* saveGlyph() const { return saveGlyph_; }
  LivePanelButton* livePanelButton() const { return liveButton_; }
  MeetingAnalysisStepsView* steps() const { return steps_; }
  // The visible button with that label, or none.
  QPushButton* button(const QString& label) const;
  // What a heard-text column shows, line by line, at the column's width.
  QStringList heardLines(const std::string& text) const;
  std::string bandText() const;
  // The expanded card's drawn texts while it is out: its title and detail, or while recording
  // its header and one element for each heard-text column.
  const std::vector<PanelHitTarget>& hitTargets() const override { return texts_; }

protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

private:
  void syncFinishCard();
  void syncWings();
  void syncCard();
  void layoutButtons(const std::vector<QPushButton*>& buttons, double right, double y);
  QPushButton* makeButton(const QString& label, bool tinted, std::function<void()> action);
  void clearButtons();
  void paintWings(QPainter& p) const;
  void paintBody(QPainter& p) const;
  double columnWidth() const;
  void ensureTicking();
  void syncTexts();

  MeetingPromptModel& model_;
  MeetingPromptPanel::RootCallbacks callbacks_;
  Clock& clock_;
  Signal<>::Connection connection_ = 0;
  bool reduceMotion_ = false;
  bool cardShown_ = false;
  AnimatedValue presence_{0}; // 1 while the expanded card is out
  MeetingPromptModel::Mode shownMode_;
  bool shownPreview_ = false;
  std::shared_ptr<MeetingLiveModel> shownLive_;
  bool shownLiveButton_ = false;
  MeetingNotchLevelBars* levelBars_ = nullptr;
  MeetingPulseDot* pulseDot_ = nullptr;
  MeetingSaveAnimation* saveGlyph_ = nullptr;
  LivePanelButton* liveButton_ = nullptr;
  MeetingAnalysisStepsView* steps_ = nullptr;
  MeetingFinishCardView* finishCard_ = nullptr;
  std::vector<QPushButton*> buttons_;
  QTimer frames_;
  std::vector<PanelHitTarget> texts_;
};

} // namespace orv
