#pragma once

#include "app/onboarding/flow/DictationPlacement.h"
#include "base/Clock.h"
#include "base/MainExecutor.h"

#include <QWidget>

class QTimer;

namespace orv {

class DictationPlacementScene;
class SettingsStore;

// The animated preview inside a placement card: the onboarding's placement scene, live, with the
// card's placement forced and the camera held still. While it animates (and motion is not
// reduced) the level follows a swelling curve refreshed every 90 ms, `delay` seconds into its
// cycle; otherwise it rests at 0.4. Keeps the width-to-height ratio of 1.6.
class PlacementPreviewLoop : public QWidget {
  Q_OBJECT
public:
  PlacementPreviewLoop(DictationPlacement placement, bool animates, double delay,
                       SettingsStore& settings, Clock& clock = Clock::system(),
                       Executor& main = MainExecutor::shared(), QWidget* parent = nullptr);
  // The level `seconds` into the cycle.
  static double levelAt(double seconds);
  static constexpr int stepMs = 90;
  static constexpr double aspectRatio = 1.6;
  static constexpr double stillLevel = 0.4;
  double level() const { return level_; }
  bool isRunning() const;
  DictationPlacementScene* scene() const { return scene_; }
  // One step of the loop, as the timer runs it.
  void step();

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void setLevel(double value);

  double delay_;
  bool animates_;
  Clock& clock_;
  double level_ = stillLevel;
  DictationPlacementScene* scene_;
  QTimer* timer_;
  TimePoint started_{};
};

} // namespace orv
