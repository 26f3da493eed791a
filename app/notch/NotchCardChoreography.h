#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/notch/NotchTakePhase.h"
#include "base/Executor.h"
#include "base/Signal.h"

#include <memory>
#include <optional>

namespace orv {

// How the pill opens and closes its take cards. A card opens on the next main-queue turn (the
// backdrop over 0.52 s, the content fading in over 0.16 s); without a card the content fades out,
// the backdrop shuts 0.16 s later over 0.32 s and the card is dropped after that. Every step
// carries the generation of the change that scheduled it and does nothing once a newer change
// came: pending steps are never cancelled. Main thread only.
class NotchCardChoreography {
public:
  NotchCardChoreography(Executor& main, Clock& clock);

  // A new card phase (style or draft), or none.
  void handle(const std::optional<NotchTakePhase>& next, bool reduceMotion);

  const std::optional<NotchTakePhase>& shownCard() const { return shownCard_; }
  bool cardOpen() const { return cardOpen_; }
  bool cardContentVisible() const { return cardContentVisible_; }
  int cardGeneration() const { return generation_; }
  // 0 (shut onto the pill) to 1 (open), and the content's opacity, as animated now.
  double openAmount(TimePoint now) const { return open_.value(now); }
  double contentOpacity(TimePoint now) const { return content_.value(now); }
  bool isAnimating(TimePoint now) const;
  // Ends the running animations at their targets (for still pictures).
  void settle();

  Signal<> changed;

private:
  void open(int generation, bool reduceMotion);
  void setContentVisible(bool visible, const TimingCurve& curve, bool reduceMotion);
  void later(double delay, std::function<void()> step);

  Executor& main_;
  Clock& clock_;
  std::optional<NotchTakePhase> shownCard_;
  bool cardOpen_ = false;
  bool cardContentVisible_ = false;
  int generation_ = 0;
  AnimatedValue open_{0};
  AnimatedValue content_{0};
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace orv
