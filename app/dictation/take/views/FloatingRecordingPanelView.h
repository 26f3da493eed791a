#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/dictation/take/FloatingPanelViewModel.h"
#include "app/dictation/take/MiniWaveformLevels.h"
#include "app/dictation/take/RecordingPanelViewState.h"
#include "app/dictation/take/views/PanelCallbacks.h"
#include "app/dictation/take/views/PanelHitTargetSource.h"

#include <QRegion>
#include <QWidget>

#include <memory>
#include <vector>

class QTimer;

namespace orv {

class DestinationBadgeView;
struct PanelDrawing;

// One take in the floating panel: a small rounded pill at the bottom centre (level meter and
// destination while recording, a progress bar while transcribing, a result word at the end)
// that, in standard mode, opens into a 520-point card under the pointer. It renders the take's
// model and reports every choice through the callbacks; it writes only isExpanded,
// expandedActionID and focusedActionIndex. Every animated value is read from the clock; the
// frame timer only repaints.
class FloatingRecordingPanelView : public QWidget, public PanelHitTargetSource {
  Q_OBJECT
public:
  FloatingRecordingPanelView(FloatingPanelViewModel& model, PanelCallbacks callbacks,
                             PanelSources sources, Clock& clock, Executor& main,
                             QWidget* parent = nullptr);
  ~FloatingRecordingPanelView() override;

  // The pill's rectangle as drawn now (top-down, in this view), and the follow-up badge's.
  QRectF pillRect() const;
  QRectF followUpBadgeRect() const;
  QRectF cancelButtonRect() const;
  // The controls of the last paint (for tests and accessibility).
  const std::vector<PanelHitTarget>& hitTargets() const override { return targets_; }
  RecordingPanelViewState& viewState() { return *viewState_; }
  // The pill with its cancel button and follow-up badge, as drawn now; told on every change.
  QRegion drawnArea() const;
  std::function<void(const QRegion&)> onDrawnAreaChanged;
  // Ends every running animation at its target (for still pictures).
  void settle();

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  bool event(QEvent* event) override;

private:
  void modelChanged();
  void appear();
  void frame();
  void poll();
  void retargetPill(bool expansionChanged);
  void layoutBadge();
  void setHovering(bool inside);
  bool animating() const;
  void paintSurface(QPainter& p, const QRectF& pill, double radius, bool dark);
  void paintCollapsed(const PanelDrawing& d, const QRectF& row);
  void paintRecordingRow(const PanelDrawing& d, const QRectF& row);
  void paintResultRow(const PanelDrawing& d, const QRectF& row);
  void paintOverlays(const PanelDrawing& d, const QRectF& pill);
  const PanelHitTarget* targetAt(const QPointF& point) const;

  FloatingPanelViewModel& model_;
  PanelCallbacks callbacks_;
  PanelSources sources_;
  Clock& clock_;
  std::unique_ptr<RecordingPanelViewState> viewState_;
  Signal<>::Connection modelConnection_;

  MiniWaveformLevels pillLevels_;
  MiniWaveformLevels sectionLevels_;
  AnimatedValue pillWidth_, pillHeight_, pillRadius_;
  AnimatedValue pillScale_{0.98}, pillOpacity_{0}, bloomOpacity_{0}, bloomScale_{1},
      glowOpacity_{0}, doneScale_{0.5}, badgeAppearance_{0}, cancelAppearance_{0};
  TimePoint shownAt_{};
  TimePoint shimmerStart_{};
  bool appeared_ = false;
  bool wasExpanded_ = false;
  FloatingPanelState lastState_;
  bool hovering_ = false;
  QRegion lastDrawnArea_;
  std::vector<PanelHitTarget> targets_;
  DestinationBadgeView* badge_;
  QTimer* frameTimer_;
  QTimer* pollTimer_;
};

} // namespace orv
