#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "base/Clock.h"

#include <optional>
#include <string>
#include <variant>

namespace orv {

// How a sticker is drawn at one moment: scaled and rotated (degrees) about its centre.
struct StickerPose {
  double scale = 1;
  double rotation = 0;
  double opacity = 1;
};

// A sticker's motion, read from the clock: the staggered pop-in on its first appearance, the
// lift while the pointer rests on it, and a short wag on each change of its trigger.
class StickerMotion {
public:
  // Callers trigger wags with numbers or texts.
  using WagValue = std::variant<long long, std::string>;

  StickerMotion(int index, bool interactive, std::optional<WagValue> wagOn = std::nullopt);

  // The n-th sibling waits min(n, 3) × 0.06 s.
  static double entranceDelay(int index);

  // The first appearance starts the entrance; later ones change nothing.
  void appear(TimePoint now, bool reduceMotion);
  void setHovering(bool hovering, TimePoint now, bool reduceMotion);
  // A changed value wags, once the entrance has run and motion is not reduced.
  void setWagOn(std::optional<WagValue> value, TimePoint now, bool reduceMotion);

  StickerPose pose(TimePoint now) const;
  bool hasAppeared() const { return hasAppeared_; }
  bool isHovering() const { return isHovering_; }
  bool isMoving(TimePoint now) const;

private:
  double wagAngle(TimePoint now) const;

  int index_;
  bool interactive_;
  std::optional<WagValue> wagOn_;
  bool hasAppeared_ = false;
  bool isHovering_ = false;
  bool reducedEntrance_ = false;
  AnimatedValue entrance_{0};
  AnimatedValue hover_{0};
  std::optional<TimePoint> wagStart_;
};

} // namespace orv
