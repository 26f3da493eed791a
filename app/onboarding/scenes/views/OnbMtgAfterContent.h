#pragma once

#include "app/onboarding/scenes/OnbMtgAfterTimeline.h"
#include "app/onboarding/scenes/OnbMtgPart.h"
#include "app/onboarding/scenes/views/OnbMtgDrawing.h"
#include "base/Clock.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace orv {

// The after-meeting scene's content: one layer at scene time `t` (see OnbMtgAfterTimeline for
// the story), drawn in the layer's design frame of 520 × 337.48. The call window gives way to
// the finished note; two black cards hang from the notch in turn (the live transcript with
// "Stop meeting", then the five analysis steps); the island counts the analysis and says
// "Done"; the pointer presses "Stop meeting".
struct OnbMtgAfterContent {
  double t = 0;
  OnbMtgPart part = OnbMtgPart::windows;
  // The call screen's speaking cues; the system clock when not given.
  const Clock* clock = nullptr;

  static constexpr double recordingCardWidth = 340;
  static constexpr double recordingCardHeight = 128;
  static constexpr double analysisCardHeight = 172;
  static constexpr double noteFitWidth = 420;

  OnbMtgDrawing drawing() const;

  // One speaker's column of the recording card, `column` wide from its top-left: the label in
  // its colour over the typed text (or "Listening…" while nothing is typed), the text wrapping
  // inside a frame exactly 40 tall that cuts off what passes its bottom. Returns the frame.
  static QRectF transcriptColumn(QPainter& painter, const QRectF& column, const QString& label,
                                 const QColor& labelColor, const QString& text);
  // Step `index` of the analysis card at `t`, its 16 × 16 mark at `topLeft` and the name after
  // it; returns the row's height.
  static double analysisStepRow(QPainter& painter, QPointF topLeft, int index, double t);
};

} // namespace orv
