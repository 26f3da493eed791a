#pragma once

#include "app/dictation/take/AnimatedValue.h"
#include "base/Clock.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

namespace orv {

class AppTileFadeEffect;

// A change of the page's open tile, on one spring (response 0.32 s, damping 0.88) read from the
// injected clock: the tiles slide from where they were to their new places, the panel and notch
// that appear fade in (the panel also grows from 0.98 of its size, anchored at its top edge) and
// pictures of those that went fade out the same way. Under reduce motion nothing moves: the
// panels only fade, over 0.2 s.
class AppTileTransition : public QObject {
public:
  static constexpr double springResponse = 0.32;
  static constexpr double springDamping = 0.88;
  static constexpr double reducedFadeSeconds = 0.2;

  AppTileTransition(const Clock& clock, bool reduceMotion, QWidget* page);

  // Before the page rebuilds: where each tile is (by tile id) and pictures of the open panel
  // and notch, if any.
  void capture(const std::map<std::string, QWidget*>& tiles, QWidget* panel, QWidget* notch);
  // Once the new page is laid out: starts the change from what was captured.
  void play(const std::map<std::string, QWidget*>& tiles, QWidget* panel, QWidget* notch);
  // Applies the state at the clock's now (the frame timer calls it).
  void tick();

  double progress() const;
  bool isSettled() const;
  // The offset of a tile from its resting place now; zero for one that does not move.
  QPoint offsetOf(const QWidget* tile) const;
  // The pictures of the panel and notch that went, while they fade out.
  std::vector<QWidget*> leaving() const;

private:
  struct Moving {
    QPointer<QWidget> tile;
    QPoint was; // where it was on the page before
    bool measured = false;
    QPoint rest; // its place in its parent, as the layout put it
    QPoint lastSet;
  };
  struct Fading {
    QPointer<QWidget> widget;
    AppTileFadeEffect* effect;
    bool entering;
    bool scales;
  };
  QWidget* picture(QWidget* source);
  void measure(Moving& move);
  void apply(double p);

  const Clock& clock_;
  bool reduceMotion_;
  QWidget* page_;
  AnimatedValue progress_{1};
  std::map<std::string, QPoint> before_;
  std::vector<std::pair<QPointer<QWidget>, bool>> leavingPictures_; // with whether it scales
  std::vector<Moving> moving_;
  std::vector<Fading> fading_;
  QTimer frames_;
};

} // namespace orv
