#pragma once

#include "app/dictation/take/views/PanelHitTargetSource.h"
#include "app/notch/NotchMomentModel.h"

#include <QRectF>
#include <QWidget>
#include <functional>

class QTimer;

namespace orv {

class NotchMomentController;
class TeachVoiceContent;

// The root view of the moment panel: the black card that grows out of the notch and shrinks
// back into it, with the streak, not-you or teach content. Redraws from the model's time
// values while something moves; reports the pointer entering and leaving the card. The
// not-you card's row and buttons are its hit targets, each with its help text and
// accessible name; the teach card is a child view with its own.
class NotchMomentView : public QWidget, public PanelHitTargetSource {
  Q_OBJECT
public:
  NotchMomentView(NotchMomentController& controller, Clock& clock, Executor& main,
                  std::function<std::optional<std::string>()> pasteboard);
  ~NotchMomentView() override;
  // The card's rectangle now (top-down, in this view).
  QRectF cardRect() const;
  TeachVoiceContent* teach() const { return teach_; }
  // Brings the drawing up to the clock now (the timer does this while something moves).
  void refresh() { tick(); }
  const std::vector<PanelHitTarget>& hitTargets() const override { return targets_; }
  // The help texts of the not-you card's buttons, with the shortcuts the undo offer listens to.
  static QString undoHelp();
  static QString teachItHelp();

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void modelChanged();
  void tick();
  double openness() const;
  double momentTime() const;
  QRectF contentRect() const;
  void setHover(bool inside);
  void paintStreak(QPainter& p, const QRectF& r, int days, double t);
  void paintNotYou(QPainter& p, const QRectF& r, double t);
  // Where the not-you card's row text and buttons go in the content rectangle `r`.
  struct NotYouLayout {
    QRectF text, undo, teachIt;
  };
  static NotYouLayout notYouLayout(const QRectF& r);
  void layoutTargets();

  NotchMomentController& controller_;
  NotchMomentModel& model_;
  Clock& clock_;
  TeachVoiceContent* teach_;
  QTimer* timer_;
  Signal<>::Connection connection_;
  bool hover_ = false;
  bool teachWanted_ = false;
  std::vector<PanelHitTarget> targets_;
};

} // namespace orv
