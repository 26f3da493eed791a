#pragma once

#include "app/onboarding/flow/DictationPlacement.h"

#include <QElapsedTimer>
#include <QWidget>

#include <optional>
#include <string>

class QTimer;

namespace orv {

// The placement scene the Appearance page's cards preview: a screen with the take shown in the
// notch or as the bottom pill. A plain drawing with the onboarding scene's inputs, standing in
// until the onboarding's own scene can be used here.
class DictationPlacementSceneStandIn : public QWidget {
  Q_OBJECT
public:
  explicit DictationPlacementSceneStandIn(QWidget* parent = nullptr);
  double level = 0.4;
  bool isLive = true;
  bool isProcessing = false;
  std::string resultText;
  bool showsChoice = false;
  std::optional<DictationPlacement> forcedPlacement;
  bool holdsCamera = true;
  void setLevel(double value);
  DictationPlacement shownPlacement() const {
    return forcedPlacement.value_or(DictationPlacement::notch);
  }

protected:
  void paintEvent(QPaintEvent* event) override;
};

// The animated preview inside a placement card: while it animates (and motion is not reduced)
// the level follows a swelling curve refreshed every 90 ms, `delay` seconds into its cycle;
// otherwise it rests at 0.4.
class PlacementPreviewLoop : public QWidget {
  Q_OBJECT
public:
  PlacementPreviewLoop(DictationPlacement placement, bool animates, double delay,
                       QWidget* parent = nullptr);
  // The level `seconds` into the cycle.
  static double levelAt(double seconds);
  static constexpr int stepMs = 90;
  double level() const { return level_; }
  bool isRunning() const;
  DictationPlacementSceneStandIn* scene() const { return scene_; }
  // One step of the loop, as the timer runs it.
  void step();

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void setLevel(double value);

  DictationPlacement placement_;
  bool animates_;
  double delay_;
  double level_ = 0.4;
  DictationPlacementSceneStandIn* scene_;
  QTimer* timer_;
  QElapsedTimer started_;
};

} // namespace orv
