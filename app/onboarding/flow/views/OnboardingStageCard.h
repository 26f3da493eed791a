#pragma once

#include <QWidget>

namespace orv {

class StageView;

// A stage on an unselected onboarding card, padded 18: the card is drawn at `natural` (stage
// plus padding) and scaled to the space it is given the way FittedStage scales a stage.
class OnboardingStageCard : public QWidget {
  Q_OBJECT
public:
  static constexpr double padding = 18;

  OnboardingStageCard(QSizeF natural, StageView* stage, QWidget* parent = nullptr);
  QSizeF natural() const { return natural_; }
  StageView* stage() const { return stage_; }
  // The card's frame inside the widget.
  QRectF cardFrame() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QSizeF natural_;
  StageView* stage_;
};

} // namespace orv
