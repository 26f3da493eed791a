/*
 * Runs a take card through opening, swapping and closing as a chain of delayed steps on the main
 * executor. handle takes each phase change and either starts the close chain, swaps the card in
 * place or calls open. The flags say where the card is heading, while the two animated values say
 * how far it has come at a given time. Observers hear of each stage through changed.
 */
#include "app/notch/NotchCardChoreography.h"

namespace orv {
namespace {

const TimingCurve opening = TimingCurve::bezier(0.16, 1, 0.3, 1, 0.52);
const TimingCurve closing = TimingCurve::bezier(0.22, 1, 0.36, 1, 0.32);

} // namespace

NotchCardChoreography::NotchCardChoreography(Executor& main, Clock& clock)
    : main_(main), clock_(clock) {}

// The weak reference lets a step that outlives this object end without touching it. A zero delay
// still goes through the executor rather than a direct call.
void NotchCardChoreography::later(double delay, std::function<void()> step) {
  std::weak_ptr<int> alive = life_;
  auto guarded = [alive, step = std::move(step)] {
    if (!alive.expired())
      step();
  };
  if (delay <= 0)
    main_.post(std::move(guarded));
  else
    main_.postAfter(seconds(delay), std::move(guarded));
}

void NotchCardChoreography::setContentVisible(bool visible, const TimingCurve& curve,
                                              bool reduceMotion) {
  cardContentVisible_ = visible;
  content_.animate(visible ? 1 : 0, curve, clock_.now());
}

void NotchCardChoreography::handle(const std::optional<NotchTakePhase>& next, bool reduceMotion) {
  // Counted up before the early return, so even a change that shows nothing voids the steps still
  // pending.
  const int g = ++generation_;
  if (!next) {
    if (!shownCard_)
      return;
    setContentVisible(false, TimingCurve::easeOut(reduceMotion ? 0.2 : 0.16), reduceMotion);
    changed.notify();
    later(reduceMotion ? 0 : 0.16, [this, g, reduceMotion] {
      if (generation_ != g)
        return;
      cardOpen_ = false;
      open_.animate(0, reduceMotion ? TimingCurve::easeOut(0.2) : closing, clock_.now());
      changed.notify();
      later(reduceMotion ? 0.2 : 0.32, [this, g] {
        if (generation_ != g)
          return;
        // The card is kept until here so that it can be drawn while it shuts: 0.16 + 0.32 = 0.48 s
        // after the change, or 0.2 s under reduce motion.
        shownCard_.reset();
        changed.notify();
      });
    });
    return;
  }
  const bool wasShown = shownCard_.has_value();
  shownCard_ = next;
  // A card still open is swapped without reopening, and content caught fading out is faded back
  // in. Once the backdrop has begun to shut, or before it has opened, cardOpen_ is false and the
  // card opens from zero.
  if (wasShown && cardOpen_) {
    if (!cardContentVisible_)
      setContentVisible(true, TimingCurve::easeOut(0.16), reduceMotion);
    changed.notify();
    return;
  }
  open(g, reduceMotion);
}

void NotchCardChoreography::open(int g, bool reduceMotion) {
  cardContentVisible_ = false;
  cardOpen_ = false;
  content_.set(0);
  open_.set(0);
  changed.notify();
  later(0, [this, g, reduceMotion] {
    if (generation_ != g)
      return;
    cardOpen_ = true;
    open_.animate(1, reduceMotion ? TimingCurve::easeOut(0.2) : opening, clock_.now());
    setContentVisible(true, TimingCurve::easeOut(0.16), reduceMotion);
    changed.notify();
  });
}

bool NotchCardChoreography::isAnimating(TimePoint now) const {
  return !open_.isSettled(now) || !content_.isSettled(now);
}

void NotchCardChoreography::settle() {
  open_.set(open_.target());
  content_.set(content_.target());
}

} // namespace orv
