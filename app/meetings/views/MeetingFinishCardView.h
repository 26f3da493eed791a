#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "app/dictation/take/views/PanelHitTargetSource.h"
#include "app/meetings/MeetingFinishCard.h"
#include "app/meetings/MeetingFinishPhase.h"
#include "base/Clock.h"

#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace orv {

class MeetingSaveAnimation;

// The black card that drops out of the notch when a meeting note is saved: "Saving meeting"
// with its indicator, then "Saved to Meeting notes" with the title word by word, the people's
// chips, up to two key points and "Open note"; it folds back into the notch when the host
// says so. Every animated value is read from the clock; a frame timer only repaints while
// something moves. The chips and "Open note" are drawn, and reach the accessibility tree as the
// card's children.
class MeetingFinishCardView : public QWidget, public PanelHitTargetSource {
public:
  static constexpr double cardWidth = 420;
  static constexpr double cardHeight = 186;

  MeetingFinishCardView(MeetingFinishCard card, MeetingFinishPhase phase, double bandWidth,
                        double notchHeight, std::function<void()> onOpenNote, bool startsOpen,
                        Clock& clock, QWidget* parent = nullptr);

  // A new card keeps the drop; its items start in the current phase's state, so a host that
  // swaps in the final card and then sets `saved` gets the reveal animation.
  void setCard(MeetingFinishCard card);
  void setPhase(MeetingFinishPhase phase);
  const MeetingFinishCard& card() const { return card_; }
  MeetingFinishPhase phase() const { return phase_; }

  bool isOpen() const;
  bool isRevealed() const { return phase_ != MeetingFinishPhase::saving; }

  // Where things sit once open (card coordinates), for tests and hit testing.
  struct Layout {
    QRectF header;
    std::vector<QRectF> words;
    std::vector<QRectF> chips;
    std::vector<QRectF> points;
    QRectF button; // empty without "Open note"
  };
  Layout layout() const;
  // The closed card's scale (horizontal, vertical) about the top centre.
  QSizeF closedScale() const;
  bool hasOpenNoteButton() const;
  const MeetingSaveAnimation& saveAnimation() const { return *saveAnimation_; }
  // The drawn chips (named by the person) and the button, once revealed.
  const std::vector<PanelHitTarget>& hitTargets() const override { return targets_; }

protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  void rebuildItems();
  void applyOpen(bool animated);
  void applyReveal(bool animated);
  void updateAccessibility();
  void ensureTicking();
  bool isSettled() const;
  void paintBackground(QPainter& painter, TimePoint now) const;
  void paintContent(QPainter& painter, TimePoint now, const Layout& layout) const;

  MeetingFinishCard card_;
  MeetingFinishPhase phase_;
  double bandWidth_;
  double notchHeight_;
  std::function<void()> onOpenNote_;
  bool startsOpen_;
  bool dropped_ = false;
  Clock& clock_;
  bool lastOpen_ = false;
  bool lastRevealed_ = false;

  AnimatedValue backgroundScale_; // 0 closed, 1 open
  AnimatedValue backgroundOpacity_;
  AnimatedValue contentOpacity_;
  AnimatedValue savedRow_; // 1 when the saved row shows
  std::vector<AnimatedValue> words_;
  std::vector<AnimatedValue> chips_;
  std::vector<AnimatedValue> points_;
  AnimatedValue button_;
  MeetingSaveAnimation* saveAnimation_;
  QTimer frames_;
  std::vector<PanelHitTarget> targets_;
};

} // namespace orv
