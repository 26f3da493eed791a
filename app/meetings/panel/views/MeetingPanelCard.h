#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "base/Clock.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace orv {

// The live tabs' card frame: 12 pt padding, a sunken fill in a rounded rectangle of radius 12,
// an inner border (hairline unless set) and, when asked, a hover tint that fades over 0.15 s and
// an accent glow that fades out. Content goes into the card's layout.
class MeetingPanelCard : public QWidget {
public:
  struct Border {
    QColor color;
    double width = 0.5;
    bool dashed = false; // 4 on, 3 off
  };

  MeetingPanelCard(Clock& clock, bool hoverTint, QWidget* parent = nullptr);

  void setBorder(const Border& border);
  const Border& border() const { return border_; }
  // Starts the accent glow at `opacity`, fading to 0 over `seconds`.
  void fadeGlow(double opacity, double seconds);
  Clock& clock() const { return clock_; }
  bool isHovered() const { return hovered_; }
  double hoverAmount() const { return hover_.value(clock_.now()); }
  // Told on every change of the hover state.
  std::function<void(bool)> onHoverChanged;
  // For tests and scripted runs: the pointer entered or left.
  void setHovered(bool hovered);

protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

private:
  void tick();

  Clock& clock_;
  bool hoverTint_;
  Border border_;
  bool hovered_ = false;
  AnimatedValue hover_{0};
  AnimatedValue glow_{0};
  QTimer frames_;
};

} // namespace orv
