#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/dictation/take/MiniWaveformLevels.h"
#include "app/dictation/take/NotchPillShape.h"
#include "app/dictation/take/views/PanelCallbacks.h"
#include "app/dictation/take/views/PanelHitTargetSource.h"
#include "app/notch/NotchCardChoreography.h"
#include "app/notch/NotchPillController.h"
#include "app/notch/NotchPillLayout.h"
#include "app/notch/views/NotchDraftCard.h"
#include "app/notch/views/NotchDraftMeasure.h"
#include "app/notch/views/NotchStyleCard.h"

#include <QImage>
#include <QRegion>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <vector>

class QTimer;

namespace orv {

// The black pill over the notch for one take: it grows out of the notch, shows the take's
// status beside it (destination badge and level meter, the processing bar, the pasted
// confirmation, "Cancelled" with undo, "Nothing heard"), widens under the pointer with the live
// transcript and the time, shows the writing wings, and drops the style question and the draft
// out of the notch. It only reads the model and the presence and reports through the content's
// callbacks. Always drawn dark. Every animated value is read from the clock; the timers only
// poll the recorder (30 times a second) and repaint.
class NotchPillView : public QWidget, public PanelHitTargetSource {
  Q_OBJECT
public:
  NotchPillView(const NotchPillController::Content& content, PanelSources sources, Clock& clock,
                Executor& main, QWidget* parent = nullptr);
  ~NotchPillView() override;

  // The geometry now (badge reservation as animated now).
  NotchPillLayout layout() const;
  NotchTakePhase phase() const { return NotchTakePhase(model_); }
  // The controls of the last paint, in this view's coordinates.
  const std::vector<PanelHitTarget>& hitTargets() const override { return targets_; }
  const NotchCardChoreography& cards() const { return cards_; }
  float displayedLevel() const { return displayedLevel_; }
  double displayedTime() const { return displayedTime_; }
  // What the pill says to accessibility about the take now ("Pasted" for any pasted label).
  QString accessibleStatus() const;
  // The area drawn now, told on every change (a window without compositing is cut to it).
  QRegion drawnArea() const { return drawnArea_; }
  std::function<void(const QRegion&)> onDrawnAreaChanged;
  // What showing does once: the card handler runs with the phase at that moment.
  void appear();
  // Stops reading the model: the pill as it is now is kept as a picture, which the fade-out
  // shrinks and fades. No controls from then on.
  void releaseModel();
  bool hasReleasedModel() const { return released_; }
  // One tick of the recorder poll.
  void poll();
  // Ends every running animation at its target (for still pictures).
  void settle();

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  // The recorder poll runs only while a take records or is written.
  void updatePolling();
  struct Paint;
  void modelChanged();
  void trackCardContent();
  void updateBadgeEntrance();
  void presenceChanged();
  void frame();
  bool isHoverExpanded() const;
  bool isPastedMoment() const;
  bool animating(TimePoint now) const;
  void paintReleased(QPainter& p);
  void paintPill(Paint& d);
  void paintStatusRow(Paint& d);
  void paintLeading(Paint& d, const QRectF& group);
  void paintExpanded(Paint& d, const QRectF& stack);
  void paintCards(Paint& d);
  void addDrawn(const QPainter& p, const NotchPillShape& shape, const QRectF& rect);

  FloatingPanelViewModel& model_;
  std::shared_ptr<NotchPillPresence> presence_;
  NotchPillController::Content content_;
  PanelSources sources_;
  Clock& clock_;
  Signal<>::Connection modelConnection_;
  Signal<>::Connection presenceConnection_;

  float displayedLevel_ = 0;
  double displayedTime_ = 0;
  std::string liveTranscript_;
  MiniWaveformLevels levels_;

  AnimatedValue presented_{0}, hover_{0}, badge_{0}, away_{0}, writing_{0}, badgeIn_{0};
  NotchCardChoreography cards_;
  std::optional<NotchTakePhase> lastCardPhase_;
  NotchTakePhase lastPhase_;
  FloatingPanelState lastState_;
  bool lastDrafting_ = false;
  bool wasPasted_ = false;
  bool appeared_ = false;
  bool contentVisible_ = false;
  NotchTakePhase::Kind contentKind_ = NotchTakePhase::Kind::none;
  TimePoint shownAt_{}, progressSince_{}, writingSince_{}, pastedSince_{};
  NotchStyleCard::State styleState_;
  NotchDraftCard::State draftState_;
  NotchDraftMeasure measure_;
  QPointF pointer_{-1, -1};
  std::vector<PanelHitTarget> targets_;
  // A filled outline of the last paint, for the drawn area.
  struct DrawnPart {
    double ear = 0, radius = 0;
    QTransform transform;
    QRectF rect;
    bool operator==(const DrawnPart&) const = default;
    QRegion region() const;
  };
  std::vector<DrawnPart> drawing_, drawnParts_;
  QRegion drawnArea_;
  bool released_ = false;
  bool forcePresented_ = false; // draws the pill as fully shown (for the kept picture)
  QImage pillPicture_, cardPicture_;
  QTimer* pollTimer_;
  QTimer* frameTimer_;
};

} // namespace orv
