#pragma once

#include "app/onboarding/scenes/views/OnboardingNotchIsland.h"

#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

namespace orv {

// The notch island as a meeting scene sets it for one time: shown or not, its wing widths and
// what its wings draw (in canvas points). The stage keeps the island itself, so that turning
// it on or off animates as the island does.
struct OnbMtgIsland {
  bool on = false;
  double leftWidth = 66;
  double rightWidth = 58;
  OnboardingNotchIsland::Wing left;
  OnboardingNotchIsland::Wing right;
};

// What a meeting scene's content gives for one layer at one time: a drawing in the layer's
// design frame (520 × 337.48) for the windows, cards and cursor layers, or the island for the
// island layer. An empty drawing draws nothing.
struct OnbMtgDrawing {
  using Paint = std::function<void(QPainter&, const QRectF&)>;

  Paint paint;
  std::optional<OnbMtgIsland> island;

  static OnbMtgDrawing drawing(Paint paint) { return {std::move(paint), std::nullopt}; }
  static OnbMtgDrawing notchIsland(OnbMtgIsland island) { return {{}, std::move(island)}; }
  static OnbMtgDrawing nothing() { return {}; }
  bool isEmpty() const { return !paint && !island; }
};

} // namespace orv
