#pragma once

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
// values while something moves; reports the pointer entering and leaving the card.
class NotchMomentView : public QWidget {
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

protected:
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

  NotchMomentController& controller_;
  NotchMomentModel& model_;
  Clock& clock_;
  TeachVoiceContent* teach_;
  QTimer* timer_;
  Signal<>::Connection connection_;
  bool hover_ = false;
  bool teachWanted_ = false;
  QRectF undoRect_, teachItRect_;
};

} // namespace orv
