#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/dictation/take/views/PanelHitTarget.h"

#include <QRectF>

#include <functional>
#include <vector>

class QPainter;

namespace orv {

// The style question in the opened pill (380 x 108): the source application, "Pick one", the
// question, one chip per style with the highlight on the current one, and the arrow and Return
// key hints when they fit. A click on a chip chooses its style; the keys belong to the take
// controller. Draws no background of its own.
struct NotchStyleCard {
  // What the card keeps between frames: when it came on screen and where the highlight is.
  struct State {
    TimePoint shownAt{};
    int slot = -1;
    AnimatedValue highlightX{0};
    AnimatedValue highlightFade{0}; // reduce motion: 0 to 1 into the slot `slot`
    int fadeFrom = -1;
  };

  const FloatingPanelViewModel& model;
  double notchHeight = 0;
  bool reduceMotion = false;
  std::function<void(PocketType)> onChoose;
  std::function<void()> onDismiss;
  bool frozen = false;

  void paint(QPainter& painter, const QRectF& card, State& state, TimePoint now,
             std::vector<PanelHitTarget>& targets) const;
  // The card's accessibility label: the question, or "Which style?" without one.
  QString accessibilityLabel() const;
};

} // namespace orv
