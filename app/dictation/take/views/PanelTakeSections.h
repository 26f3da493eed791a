#pragma once

#include "app/dictation/take/views/PanelDrawing.h"

namespace orv {

// The expanded card of the floating panel: the take area (style question, drafting, draft
// preview or status, first match wins), the follow-up area below it, or the no-speech card.
// Rectangles are in the panel view's top-down coordinates.
struct PanelTakeSections {
  // The card inside the pill's rounded rectangle.
  static void paintCard(const PanelDrawing& d, const QRectF& card, double recordingSeconds,
                        double meterSeconds, double shimmerPhase);
  // Height the follow-up area takes at the card's foot (0 when it is absent).
  static double followUpHeight(const FloatingPanelViewModel& model);

  static void statusSection(const PanelDrawing& d, const QRectF& area, double recordingSeconds,
                            double meterSeconds);
  static void styleQuestionSection(const PanelDrawing& d, const QRectF& area);
  static void draftingSection(const PanelDrawing& d, const QRectF& area, double shimmerPhase);
  static void draftPreviewSection(const PanelDrawing& d, const QRectF& area);
  static void followUpSection(const PanelDrawing& d, const QRectF& area);
  static void noSpeechCard(const PanelDrawing& d, const QRectF& card);
};

} // namespace orv
