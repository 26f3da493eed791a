#pragma once

#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/dictation/take/views/PanelHitTarget.h"
#include "app/notch/NotchDraftCountdown.h"

#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace orv {

class NotchDraftMeasure;

// The restyled draft in the opened pill (380 x 156): the destination and its tone, "Ready", at
// most four lines of the draft with "- " bullets and code chips, "Keep raw" and "Use this", and
// the countdown bar along the bottom edge. Draws no background of its own and never uses the
// draft by itself: the take controller decides what the end of the countdown does.
struct NotchDraftCard {
  // When the card (or the newest countdown start) came on screen.
  struct State {
    TimePoint shownAt{};
    WallTime countdownShownAt{};
    std::optional<WallTime> countdownKey;
  };

  const FloatingPanelViewModel& model;
  std::string draft;
  double notchHeight = 0;
  bool reduceMotion = false;
  std::function<void()> onKeepRaw;
  std::function<void()> onUseThis;
  bool frozen = false;
  std::optional<double> frozenCountdown;

  static constexpr double textWidth = 348;

  void paint(QPainter& painter, const QRectF& card, State& state, TimePoint now, WallTime wallNow,
             NotchDraftMeasure& measure, std::vector<PanelHitTarget>& targets) const;
  // "Draft ready: " and the draft.
  QString accessibilityLabel() const;
};

} // namespace orv
