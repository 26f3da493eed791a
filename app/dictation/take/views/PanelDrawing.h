#pragma once

#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/dictation/take/MiniWaveformLevels.h"
#include "app/dictation/take/RecordingPanelViewState.h"
#include "app/dictation/take/views/PanelCallbacks.h"
#include "app/dictation/take/views/PanelHitTarget.h"

#include <QColor>
#include <QFont>
#include <QRectF>

#include <string_view>
#include <vector>

class QPainter;

namespace orv {

// One paint pass of the floating panel: the painter, the appearance, what is drawn from, and
// the controls collected on the way. Also the small drawing steps the panel's parts share.
struct PanelDrawing {
  QPainter& p;
  bool dark;
  const FloatingPanelViewModel& model;
  const RecordingPanelViewState& state;
  const PanelCallbacks& callbacks;
  const PanelSources& sources;
  const MiniWaveformLevels& sectionLevels;
  std::vector<PanelHitTarget>& targets;

  // Text in a rectangle, wrapped to at most `maxLines` (elided on the last); returns the height
  // used.
  double text(const QRectF& rect, const QString& text, const QFont& font, const QColor& colour,
              int maxLines = 1, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) const;
  // The width a one-line text takes.
  static double textWidth(const QString& text, const QFont& font);
  // A capsule of `fill` with a symbol and a word in black ("Undo", "Retry", "Use this").
  QRectF accentPill(double right, double centreY, std::string_view symbol, const QString& word,
                    double spacing) const;
  // A round 28-point control with a centred symbol.
  void roundControl(const QRectF& circle, std::string_view symbol, double points,
                    QFont::Weight weight, const QColor& glyph, const QColor& fill,
                    double opacity) const;
  void bars(const QRectF& area, const MiniWaveformLevels& levels, const MiniWaveformMetrics& m,
            const QColor& tint, double appearedSeconds) const;
  // The level meter's bars centred in `area`, growing in over their first moments.
  static void drawBars(QPainter& p, const QRectF& area, const MiniWaveformLevels& levels,
                       const MiniWaveformMetrics& m, const QColor& tint, double appearedSeconds);
  void addTarget(const QRectF& rect, std::function<void()> action, const QString& help,
                 const QString& name, bool enabled = true) const;
  // Starts a named part of the drawing over `rect` for accessibility: the targets added until
  // `endGroup` belong to it, shown as its children when `keepChildren`, else hidden behind it.
  void beginGroup(const QRectF& rect, const QString& name, bool keepChildren) const;
  void endGroup() const;

  mutable int openGroup = -1; // the index of the group being drawn
};

} // namespace orv
