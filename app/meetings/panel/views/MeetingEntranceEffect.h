#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "base/Clock.h"

#include <QGraphicsEffect>
#include <QTimer>

namespace orv {

// A card's entrance: a fade with an 8 pt rise over 0.25 s, ease-out, on the injected clock;
// with reduce motion only the fade. It removes itself from the widget once settled.
class MeetingEntranceEffect : public QGraphicsEffect {
public:
  static constexpr double rise = 8;
  static constexpr double seconds = 0.25;

  MeetingEntranceEffect(Clock& clock, bool reduceMotion, QObject* parent = nullptr);
  // Starts the entrance on `widget`, which takes ownership of the effect.
  static MeetingEntranceEffect* play(QWidget* widget, Clock& clock, bool reduceMotion);

  double opacity() const;
  double offset() const; // points below the resting place
  bool isSettled() const { return progress_.isSettled(clock_.now()); }

protected:
  void draw(QPainter* painter) override;

private:
  Clock& clock_;
  bool reduceMotion_;
  AnimatedValue progress_{0};
  QTimer frames_;
};

} // namespace orv
