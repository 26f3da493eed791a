#pragma once

#include "app/notices/MilestoneCelebrationModel.h"
#include "base/Clock.h"

#include <QWidget>

#include <functional>

class QTimer;

namespace orv {

// The recording-milestone card: 328 x 118 with the 268 x 58 card centred, drawn as a function of
// its progress p (0 to 1 over 2.6 s from the model's `startedAt`): it rises in with an overshoot,
// its ring draws round the sticker, a sheen crosses it, a fan of dots bursts behind it, and it
// fades out at the end. With reduce motion it is drawn once, still, at p = 0.7 without ring,
// sheen or burst. Nothing is drawn while the model has no milestone.
class MilestoneCelebrationView : public QWidget {
public:
  static constexpr double duration = 2.6;

  MilestoneCelebrationView(MilestoneCelebrationModel& model, Clock& clock,
                           std::function<bool()> reduceMotion, QWidget* parent = nullptr);
  ~MilestoneCelebrationView() override;

  // Progress at the clock's time.
  double progress() const;
  // Draws the card at progress `p` (the view's own paint draws the current one).
  void paintAt(QPainter& painter, double p, bool stillPicture) const;

  static double easeOut(double x);
  static double overshoot(double x);
  // Where the card sits in the view.
  static QRectF cardRect();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void refresh();

  MilestoneCelebrationModel& model_;
  Clock& clock_;
  std::function<bool()> reduceMotion_;
  QTimer* frames_;
  uint64_t connection_ = 0;
};

} // namespace orv
