#pragma once

#include <functional>

namespace orv {

// The short moments a take leads to once it is over: the daily streak after a delivery, the
// offer to undo a rewritten take and teach the user's voice instead, and the teach card.
class TakeMoments {
public:
  virtual ~TakeMoments() = default;
  virtual void checkStreak() = 0;
  // `window`: seconds left in the take's undo offer.
  virtual void armNotYou(std::function<void()> undo, double window) = 0;
  virtual void clearNotYou() = 0;
  virtual void showTeach() = 0;
};

} // namespace orv
