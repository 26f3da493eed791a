#pragma once

#include "app/onboarding/mockups/AppScreenKind.h"
#include "app/onboarding/mockups/AppScreenState.h"
#include "app/onboarding/mockups/WordEnds.h"
#include "base/Clock.h"

#include <QImage>
#include <QPointF>

#include <cstdint>

class QPainter;

namespace orv {

// The mock application window of a dictation scene: 460 points wide, 150 right and 70 down on
// the canvas, with `shown` words of `text` typed. Drawn through a picture kept between frames on
// pixel devices (the window is the costliest layer and changes a few times a second); vector and
// recording devices get its shapes and texts.
struct OnbAppScreen {
  static constexpr double windowWidth = 460;
  static constexpr QPointF offset{150, 70};

  AppScreenKind kind = AppScreenKind::gmail;
  const WordEnds* words = nullptr; // the text, split once by the scene
  std::int64_t shown = 0;
  bool listening = false;
  bool sent = false;

  // The pictures kept between frames: one without and one with the listening look.
  struct Cache {
    struct Slot {
      QImage picture;
      AppScreenState state;
      AppScreenKind kind = AppScreenKind::gmail;
    };
    Slot pictures[2];
  };
  // A change of `listening` eases out over 0.25 s.
  static constexpr double listeningSeconds = 0.25;

  AppScreenState state(WallTime now, bool reduceMotion) const;
  // `pixelsPerPoint`: the device pixels one canvas point covers; `listeningShown` (0 to 1) how
  // far the listening look has come in (the window without it shows beneath).
  void paint(QPainter& canvas, const AppScreenState& state, double listeningShown,
             double pixelsPerPoint, Cache& cache) const;
};

} // namespace orv
