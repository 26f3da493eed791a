/*
 * Keeps the start and target of a sticker's entrance, hover and wag, and combines them into a pose
 * for whatever moment is asked. The setters take the current time and only start motions; pose()
 * and isMoving() change nothing, so a caller draws by asking again with a later time.
 */
#include "app/onboarding/flow/StickerMotion.h"

#include <algorithm>

namespace orv {
namespace {

// Seconds for one leg: the wag turns to 10 degrees and back in two legs, 0.42 s in all.
constexpr double stickerWagLeg = 0.21;
constexpr double stickerWagDegrees = 10;

} // namespace

StickerMotion::StickerMotion(int index, bool interactive, std::optional<WagValue> wagOn)
    : index_(index), interactive_(interactive), wagOn_(std::move(wagOn)) {}

double StickerMotion::entranceDelay(int index) {
  return std::clamp(index, 0, 3) * 0.06;
}

void StickerMotion::appear(TimePoint now, bool reduceMotion) {
  if (hasAppeared_)
    return;
  hasAppeared_ = true;
  // Kept so that pose() uses the same starting scale and tilt throughout, even if the setting
  // changes midway.
  reducedEntrance_ = reduceMotion;
  if (reduceMotion)
    entrance_.animate(1, TimingCurve::easeOut(0.18), now);
  else
    entrance_.animate(1, TimingCurve::spring(0.34, 0.62), now + seconds(entranceDelay(index_)));
}

void StickerMotion::setHovering(bool hovering, TimePoint now, bool reduceMotion) {
  if (!interactive_ || hovering == isHovering_)
    return;
  isHovering_ = hovering;
  hover_.animate(hovering ? 1 : 0, TimingCurve::spring(0.28, 0.55), now, reduceMotion);
}

void StickerMotion::setWagOn(std::optional<WagValue> value, TimePoint now, bool reduceMotion) {
  if (value == wagOn_)
    return;
  // Stored even when no wag follows, so repeating the value later doesn't count as a change.
  wagOn_ = std::move(value);
  if (hasAppeared_ && !reduceMotion)
    wagStart_ = now;
}

double StickerMotion::wagAngle(TimePoint now) const {
  if (!wagStart_)
    return 0;
  const double t = toSeconds(now - *wagStart_);
  const auto leg = TimingCurve::easeInOut(stickerWagLeg);
  if (t < stickerWagLeg)
    return stickerWagDegrees * leg.progress(t);
  // wagStart_ is never cleared, so after the second leg the angle stays 0 only because progress()
  // holds at 1.
  return stickerWagDegrees * (1 - leg.progress(t - stickerWagLeg));
}

StickerPose StickerMotion::pose(TimePoint now) const {
  const double e = entrance_.value(now);
  const double h = hover_.value(now);
  StickerPose pose;
  // A full entrance grows from 0.62 and untilts from -8 degrees: at e = 0.5 the scale is 0.81 and
  // the tilt -4. A reduced one moves only the opacity.
  const double startScale = reducedEntrance_ ? 1 : 0.62;
  const double startTilt = reducedEntrance_ ? 0 : -8;
  pose.scale = startScale + (1 - startScale) * e + 0.08 * h;
  pose.rotation = startTilt * (1 - e) + 4 * h + wagAngle(now);
  pose.opacity = std::clamp(e, 0.0, 1.0);
  return pose;
}

bool StickerMotion::isMoving(TimePoint now) const {
  const bool wagging = wagStart_ && toSeconds(now - *wagStart_) < 2 * stickerWagLeg;
  return !entrance_.isSettled(now) || !hover_.isSettled(now) || wagging;
}

} // namespace orv
